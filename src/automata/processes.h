/// The calculator's processes. Each takes the walk that runs it and the argument of its signature item: "(" or ")" for
/// a bracket, the text in angle brackets for a call with an argument, else nothing. It returns a proc_result.
#pragma once

#include "automata/calc_state.h"
#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

using Process = int (*)(CalcRun& run, std::string_view argument);

struct ProcessEntry {
    std::string_view name;
    Process process;
};

// Numbers, arithmetic and functions
int procNum(CalcRun& run, std::string_view);
int procQuad(CalcRun& run, std::string_view);
int procAdd(CalcRun& run, std::string_view);
int procSub(CalcRun& run, std::string_view);
int procPos(CalcRun& run, std::string_view);
int procNeg(CalcRun& run, std::string_view);
int procMul(CalcRun& run, std::string_view);
int procDiv(CalcRun& run, std::string_view);
int procUp(CalcRun& run, std::string_view);
int procConj(CalcRun& run, std::string_view);
int procDotp(CalcRun& run, std::string_view);
int procDotd(CalcRun& run, std::string_view);
int procDotup(CalcRun& run, std::string_view);
int procEq(CalcRun& run, std::string_view);
int procGt(CalcRun& run, std::string_view);
int procGe(CalcRun& run, std::string_view);
int procLt(CalcRun& run, std::string_view);
int procLe(CalcRun& run, std::string_view);
int procNe(CalcRun& run, std::string_view);
int procPower(CalcRun& run, std::string_view);
int procAbs(CalcRun& run, std::string_view);
int procAcos(CalcRun& run, std::string_view);
int procAsin(CalcRun& run, std::string_view);
int procAtan(CalcRun& run, std::string_view);
int procCos(CalcRun& run, std::string_view);
int procCosh(CalcRun& run, std::string_view);
int procExp(CalcRun& run, std::string_view);
int procLn(CalcRun& run, std::string_view);
int procPi(CalcRun& run, std::string_view);
int procRand(CalcRun& run, std::string_view);
int procSin(CalcRun& run, std::string_view);
int procSinh(CalcRun& run, std::string_view);
int procSqrt(CalcRun& run, std::string_view);
int procSum(CalcRun& run, std::string_view);
int procTan(CalcRun& run, std::string_view);
int procMax(CalcRun& run, std::string_view);
int procTrue(CalcRun& run, std::string_view);
int procFalse(CalcRun& run, std::string_view);

// Logic, loops, routines, texts and output
int procNull(CalcRun& run, std::string_view);
int procTbl(CalcRun& run, std::string_view);
int procDest(CalcRun& run, std::string_view);
int procWhile(CalcRun& run, std::string_view);
int procQuest(CalcRun& run, std::string_view);
int procSubr(CalcRun& run, std::string_view);
int procFunc(CalcRun& run, std::string_view);
int procRout(CalcRun& run, std::string_view);
int procRep(CalcRun& run, std::string_view);
int procClose(CalcRun& run, std::string_view);
int procInit(CalcRun& run, std::string_view);
int procRet(CalcRun& run, std::string_view);
int procMake(CalcRun& run, std::string_view);
int procInfile(CalcRun& run, std::string_view);
int procPlothist(CalcRun& run, std::string_view);
int procName(CalcRun& run, std::string_view);
int procEx(CalcRun& run, std::string_view);
int procNl(CalcRun& run, std::string_view);
int procIf(CalcRun& run, std::string_view);
int procAnd(CalcRun& run, std::string_view);
int procOr(CalcRun& run, std::string_view);
int procNot(CalcRun& run, std::string_view);
int procInfixor(CalcRun& run, std::string_view);
int procInfixand(CalcRun& run, std::string_view);
int procJob(CalcRun& run, std::string_view);
int procChart(CalcRun& run, std::string_view);
int procString(CalcRun& run, std::string_view);
int procQuoted(CalcRun& run, std::string_view);
int procPrint(CalcRun& run, std::string_view);

// Variables, sheets and matrices
int procAssign(CalcRun& run, std::string_view);
int procIdent(CalcRun& run, std::string_view);
int procMat(CalcRun& run, std::string_view);
int procInv(CalcRun& run, std::string_view);
int procHes(CalcRun& run, std::string_view);
int procEig(CalcRun& run, std::string_view);
int procVec(CalcRun& run, std::string_view);
int procSolve(CalcRun& run, std::string_view);
int procEye(CalcRun& run, std::string_view);
int procDet(CalcRun& run, std::string_view);
int procLu(CalcRun& run, std::string_view);
int procNew(CalcRun& run, std::string_view);
int procAug(CalcRun& run, std::string_view);
int procMany(CalcRun& run, std::string_view);

/// Pops one expression's entries, the top first: a "(e]" marker asks for one entry more. Stops at the current
/// bracket's mark.
std::vector<ProcArg> popExpression(CalcRun& run);

/// Copies a source text, inserting the texts of the registers that "^name" or "^name|" names. Without a double quote
/// in it, the copy ends at the first blank after a copied character.
std::string expandString(std::string_view source);

/// Appends a block to the current sheet: the matrix's rows, or one row holding the text, under the title
/// the name shown last followed by " =".
void showTable(Calculator& calculator, NodeId table);
void showValue(Calculator& calculator, std::string_view text);

/// Forgets the matrix literals that a walk left open when it stopped.
void dropOpenLiterals(CalcRun& run);

/// Releases the header and the rows of a matrix table that a register held.
void clearTable(NodeId table, TraceOutput output);

} // namespace tavrik
