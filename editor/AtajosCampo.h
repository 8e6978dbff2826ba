#pragma once
// The keys of a one-line field of the window or of its boxes (the address
// field, the search box's fields, the line number): the window's commands
// win over the field's line editing keys (Ctrl+A opens a file, Ctrl+E
// selects the whole text), but the field keeps its own clipboard and undo
// keys, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+Z.

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// Whether `tecla`, pressed in such a field, goes to the window's command of
// the same shortcut (one of `atajos`).
bool EsAtajoDeLaVentana(const QKeyEvent* tecla, const QList<QKeySequence>& atajos);
