/// The calculator's processes. Each takes the argument of its signature item: "(" or ")" for a bracket, the text
/// in angle brackets for a call with an argument, else nothing. It returns a proc_result.
#pragma once

#include "automata/proc_args.h"
#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

using Process = int (*)(std::string_view argument);

struct ProcessEntry {
    std::string_view name;
    Process process;
};

// Numbers, arithmetic and functions
int procNum(std::string_view);
int procQuad(std::string_view);
int procAdd(std::string_view);
int procSub(std::string_view);
int procPos(std::string_view);
int procNeg(std::string_view);
int procMul(std::string_view);
int procDiv(std::string_view);
int procUp(std::string_view);
int procConj(std::string_view);
int procDotp(std::string_view);
int procDotd(std::string_view);
int procDotup(std::string_view);
int procEq(std::string_view);
int procGt(std::string_view);
int procGe(std::string_view);
int procLt(std::string_view);
int procLe(std::string_view);
int procNe(std::string_view);
int procPower(std::string_view);
int procAbs(std::string_view);
int procAcos(std::string_view);
int procAsin(std::string_view);
int procAtan(std::string_view);
int procCos(std::string_view);
int procCosh(std::string_view);
int procExp(std::string_view);
int procLn(std::string_view);
int procPi(std::string_view);
int procRand(std::string_view);
int procSin(std::string_view);
int procSinh(std::string_view);
int procSqrt(std::string_view);
int procSum(std::string_view);
int procTan(std::string_view);
int procMax(std::string_view);
int procTrue(std::string_view);
int procFalse(std::string_view);

// Logic, loops, routines, texts and output
int procNull(std::string_view);
int procTbl(std::string_view);
int procDest(std::string_view);
int procWhile(std::string_view);
int procQuest(std::string_view);
int procSubr(std::string_view);
int procFunc(std::string_view);
int procRout(std::string_view);
int procRep(std::string_view);
int procClose(std::string_view);
int procInit(std::string_view);
int procRet(std::string_view);
int procMake(std::string_view);
int procInfile(std::string_view);
int procPlothist(std::string_view);
int procName(std::string_view);
int procEx(std::string_view);
int procNl(std::string_view);
int procIf(std::string_view);
int procAnd(std::string_view);
int procOr(std::string_view);
int procNot(std::string_view);
int procInfixor(std::string_view);
int procInfixand(std::string_view);
int procJob(std::string_view);
int procChart(std::string_view);
int procString(std::string_view);
int procQuoted(std::string_view);
int procPrint(std::string_view);

// Variables, sheets and matrices
int procAssign(std::string_view);
int procIdent(std::string_view);
int procMat(std::string_view);
int procInv(std::string_view);
int procHes(std::string_view);
int procEig(std::string_view);
int procVec(std::string_view);
int procSolve(std::string_view);
int procEye(std::string_view);
int procDet(std::string_view);
int procLu(std::string_view);
int procNew(std::string_view);
int procAug(std::string_view);
int procMany(std::string_view);

/// Pops one expression's entries, the top first: a "(e]" marker asks for one entry more. Stops at the current
/// bracket's mark.
std::vector<ProcArg> popExpression();

/// Copies a source text, inserting the texts of the registers that "^name" or "^name|" names. Without a double quote
/// in it, the copy ends at the first blank after a copied character.
std::string expandString(std::string_view source);

/// Appends a block to the current sheet: the matrix's rows, or one row holding the text, under the title
/// `showName` followed by " =".
void showTable(NodeId table);
void showValue(std::string_view text);

/// Forgets the matrix literals that a walk left open when it stopped.
void dropOpenLiterals();

/// Releases the header and the rows of a matrix table that a register held.
void clearTable(NodeId table);

} // namespace tavrik
