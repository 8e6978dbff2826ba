#include <Expresion68k.h>
#include <gtest/gtest.h>
