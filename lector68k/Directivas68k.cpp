/*
 * Holds the fixed table of directive names and hands it out whole as a view. The flags of each
 * entry steer the line reader: LeerLinea turns whatever follows an entry with sinOperandos into a
 * comment, and takes an indented name before an entry with defineEtiqueta as a label.
 * LineaEspecial compares some of the names themselves (MACRO, ENDM, INCLUDE, CPU, MACHINE, OPT and
 * those that start with MC680), so a change to one of these here must be matched there.
 */
#include "Directivas68k.h"

namespace Lector68k {
namespace {

// Each maker sets at most one flag, by position, in the order of Directiva's fields: conTamanno,
// sinOperandos, defineEtiqueta, soloConPunto. Those that pass three flags leave soloConPunto at
// its default, false. Reordering the fields would shift the flags with no compile error, since all
// four are bool.
struct D {
  static constexpr Directiva T(std::string_view n) { return {n, true, false, false}; }
  static constexpr Directiva N(std::string_view n) { return {n, false, false, false}; }
  static constexpr Directiva Sin(std::string_view n) { return {n, false, true, false}; }
  static constexpr Directiva Def(std::string_view n) { return {n, false, false, true}; }
  static constexpr Directiva Gnu(std::string_view n) { return {n, false, false, false, true}; }
};

// A new Def entry also needs its first letter in LeerLinea's quick test (e, s, =, m, r, f);
// without it an indented name before the directive would not become a label.
constexpr Directiva kTabla[] = {
    // Data and room.
    D::T("DC"), D::T("DS"), D::T("DCB"), D::T("BLK"), D::T("DX"),
    // Symbols.
    D::Def("EQU"), D::Def("SET"), D::Def("="), D::Def("EQUR"), D::Def("REG"), D::Def("FEQU"),
    // Where the code goes.
    D::N("ORG"), D::N("RORG"), D::N("SECTION"), D::Sin("TEXT"), D::Sin("DATA"), D::Sin("BSS"),
    D::Sin("CODE"), D::N("OFFSET"), D::N("END"), D::Sin("EVEN"), D::Sin("ODD"), D::N("ALIGN"),
    D::N("CNOP"), D::T("RS"), D::N("RSRESET"), D::N("RSSET"), D::T("SO"), D::N("CLRSO"),
    D::N("SETSO"), D::T("FO"), D::N("CLRFO"), D::N("SETFO"),
    // Files.
    D::N("INCLUDE"), D::N("INCBIN"), D::N("BINCLUDE"), D::N("INCDIR"), D::N("OUTPUT"),
    // Macros and repetition.
    D::Def("MACRO"), D::Sin("ENDM"), D::Sin("MEXIT"), D::N("REPT"), D::Sin("ENDR"), D::N("IRP"),
    D::N("IRPC"), D::N("LOCAL"),
    // Conditional assembly.
    D::N("IF"), D::N("IFEQ"), D::N("IFNE"), D::N("IFGT"), D::N("IFGE"), D::N("IFLT"), D::N("IFLE"),
    D::N("IFD"), D::N("IFND"), D::N("IFC"), D::N("IFNC"), D::N("IFB"), D::N("IFNB"), D::N("IIF"),
    D::N("ELSEIF"), D::N("ELSE"), D::Sin("ENDIF"), D::Sin("ENDC"),
    // Easy68k's structured control and its end of program.
    D::Sin("SIMHALT"), D::Sin("ENDI"), D::N("WHILE"), D::Sin("ENDW"), D::Sin("REPEAT"), D::N("UNTIL"),
    D::N("FOR"), D::Sin("ENDF"), D::N("DBLOOP"), D::N("UNLESS"), D::Sin("BREAK"), D::Sin("NEXT"),
    D::N("MEMORY"),
    // Linking.
    D::N("XDEF"), D::N("XREF"), D::N("GLOBAL"), D::N("PUBLIC"), D::N("EXTERN"), D::N("ENTRY"),
    D::N("IDNT"),
    // Listing and options.
    D::N("OPT"), D::Sin("LIST"), D::Sin("NOLIST"), D::N("PAGE"), D::Sin("NOPAGE"), D::N("SPC"),
    D::N("TTL"), D::N("PLEN"), D::N("LLEN"), D::N("FORMAT"), D::N("FAIL"), D::N("PRINTT"),
    D::N("PRINTV"), D::N("ECHO"),
    // The processor.
    D::N("CPU"), D::N("MACHINE"), D::Sin("MC68000"), D::Sin("MC68010"), D::Sin("MC68020"),
    D::Sin("MC68030"), D::Sin("MC68040"), D::Sin("MC68060"),
    // GNU as (the MIT and Motorola dialects of its 68000 port).
    D::Gnu("ASCII"), D::Gnu("ASCIZ"), D::Gnu("STRING"), D::Gnu("BYTE"), D::Gnu("SHORT"), D::Gnu("WORD"),
    D::Gnu("LONG"), D::Gnu("INT"), D::Gnu("QUAD"), D::Gnu("SPACE"), D::Gnu("SKIP"), D::Gnu("FILL"),
    D::Gnu("ZERO"), D::Gnu("BALIGN"), D::Gnu("P2ALIGN"), D::Gnu("GLOBL"), D::Gnu("WEAK"), D::Gnu("COMM"),
    D::Gnu("LCOMM"), D::Gnu("TYPE"), D::Gnu("SIZE"), D::Gnu("FILE"), D::Gnu("IDENT"), D::Gnu("TITLE"),
    D::Gnu("SBTTL"), D::Gnu("PSIZE"), D::Gnu("EXITM"), D::Gnu("ENDMACRO"), D::Gnu("IFDEF"), D::Gnu("IFNDEF"),
    D::Gnu("ERR"), D::Gnu("ERROR"), D::Gnu("WARNING"), D::Gnu("PRINT"), D::Gnu("ARCH"), D::Gnu("EQUIV"),
    D::Gnu("PREVIOUS"), D::Gnu("PUSHSECTION"), D::Gnu("POPSECTION"), D::Gnu("LINE"), D::Gnu("LOC"),
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const Directiva> TodasLasDirectivas() { return kTabla; }

}  // namespace Lector68k
