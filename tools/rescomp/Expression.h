// Integer expressions with C operators and precedence, over any token source.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Token.h"

namespace rescomp {

class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual const Token& Peek() = 0;
  virtual Token Next() = 0;
};

// Tokens already read, such as a directive's.
class TokenList : public TokenSource {
 public:
  TokenList(std::vector<Token> tokens, Location end);
  const Token& Peek() override;
  Token Next() override;

 private:
  std::vector<Token> tokens_;
  size_t at_ = 0;
  Token end_;
};

struct Value {
  int64_t number = 0;
  bool isLong = false;  // some operand carried an L suffix
};

class Expression {
 public:
  // Gives the value of an identifier or fails.
  using Resolver = std::function<int64_t(const Token&)>;

  Expression(TokenSource& source, Resolver resolve) : source_(source), resolve_(std::move(resolve)) {}

  // Operators binding at least as tightly as minPrecedence.
  Value Parse(int minPrecedence = 1);
  Value Unary();

  // The precedence of '|', for style lists that treat it themselves.
  static constexpr int kOrPrecedence = 3;
  // 0 for a token that is no binary operator.
  static int Precedence(const Token& t);

 private:
  TokenSource& source_;
  Resolver resolve_;
};

}  // namespace rescomp
