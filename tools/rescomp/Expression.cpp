/*
 * Evaluates integer expressions by precedence climbing while it reads them, with no tree in
 * between. Parse takes an operand from Unary and folds in operators for as long as they bind
 * tightly enough, and Unary calls back into Parse for parentheses. Both draw on one token source,
 * so whatever follows the expression stays there for the caller.
 */
#include "Expression.h"

#include "CompileError.h"

namespace rescomp {

TokenList::TokenList(std::vector<Token> tokens, Location end) : tokens_(std::move(tokens)) {
  // Peek and Next hand this token out once the list is used up, so an error at the end still has a
  // place to report.
  end_.where = end;
}

const Token& TokenList::Peek() { return at_ < tokens_.size() ? tokens_[at_] : end_; }

Token TokenList::Next() { return at_ < tokens_.size() ? tokens_[at_++] : end_; }

int Expression::Precedence(const Token& t) {
  if (t.kind != TokenKind::Punct) return 0;
  static const struct {
    const char* op;
    int precedence;
  } table[] = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6}, {"!=", 6},
               {"<", 7},  {">", 7},  {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},
               {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
  for (const auto& entry : table)
    if (t.text == entry.op) return entry.precedence;
  return 0;
}

Value Expression::Unary() {
  Token t = source_.Next();
  Value v;
  if (t.kind == TokenKind::Number) {
    v.number = t.value;
    v.isLong = t.isLong;
  } else if (t.kind == TokenKind::Identifier) {
    v.number = resolve_(t);
  } else if (t.IsPunct("(")) {
    v = Parse();
    Token close = source_.Next();
    if (!close.IsPunct(")")) Fail(close.where, "expected ')'");
  } else if (t.IsPunct("-")) {
    v = Unary();
    // Negating as unsigned wraps instead of overflowing for the smallest int64_t.
    v.number = static_cast<int64_t>(0 - static_cast<uint64_t>(v.number));
  } else if (t.IsPunct("+")) {
    v = Unary();
  } else if (t.IsPunct("~")) {
    v = Unary();
    v.number = ~v.number;
  } else if (t.IsPunct("!")) {
    v = Unary();
    v.number = !v.number;
  } else {
    Fail(t.where, t.kind == TokenKind::End ? "expected a number at the end" : "expected a number, found '" + t.text + "'");
  }
  return v;
}

Value Expression::Parse(int minPrecedence) {
  Value left = Unary();
  for (;;) {
    const Token& op = source_.Peek();
    int precedence = Precedence(op);
    if (precedence == 0 || precedence < minPrecedence) return left;
    Token t = source_.Next();
    // Asking for one level more makes equal operators group to the left: in 10-4-3 the right side
    // stops at the second '-', giving 6 and then 3.
    Value right = Parse(precedence + 1);
    int64_t a = left.number, b = right.number;
    // Wrapping arithmetic: a value is cut to its field's width afterwards anyway.
    uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    const std::string& o = t.text;
    // Both operands are evaluated by now, even for && and ||, so 0 && 1/0 ends in this error too.
    if ((o == "/" || o == "%") && b == 0) Fail(t.where, "division by zero");
    // Comparisons and logical operators give 1 or 0, and a shift count is taken modulo 64, so 1 <<
    // 65 is 2.
    int64_t r = o == "||"   ? (a || b)
                : o == "&&" ? (a && b)
                : o == "|"  ? (a | b)
                : o == "^"  ? (a ^ b)
                : o == "&"  ? (a & b)
                : o == "==" ? (a == b)
                : o == "!=" ? (a != b)
                : o == "<"  ? (a < b)
                : o == ">"  ? (a > b)
                : o == "<=" ? (a <= b)
                : o == ">=" ? (a >= b)
                : o == "<<" ? static_cast<int64_t>(ua << (b & 63))
                : o == ">>" ? (a >> (b & 63))
                : o == "+"  ? static_cast<int64_t>(ua + ub)
                : o == "-"  ? static_cast<int64_t>(ua - ub)
                : o == "*"  ? static_cast<int64_t>(ua * ub)
                : o == "/"  ? a / b
                            : a % b;
    left.number = r;
    left.isLong = left.isLong || right.isLong;
  }
}

}  // namespace rescomp
