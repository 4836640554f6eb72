#include "store/filter_expression.h"

#include "base/error.h"
#include "store/schema.h"
#include "store/sql_lexer.h"

namespace karvista::store {

namespace {

class Parser {
 public:
  Parser(const QString& expression, const QStringList& fields)
      : expression_(expression), tokens_(Tokenize(expression)), fields_(fields) {}

  FilterCondition Run() {
    for (const SqlToken& t : tokens_)
      if (t.kind == SqlToken::kBad) Fail();
    if (tokens_.empty()) Fail();
    FilterCondition c;
    c.sql = Or(c.values);
    if (pos_ != tokens_.size()) Fail();
    return c;
  }

 private:
  [[noreturn]] void Fail() const {
    throw Error(QStringLiteral("Der Filterausdruck „%1“ ist ungültig.").arg(expression_));
  }
  bool AtWord(const char* w) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == SqlToken::kIdentifier &&
           tokens_[pos_].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool AtSymbol(const char* s) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == SqlToken::kSymbol &&
           tokens_[pos_].text == QLatin1String(s);
  }
  QString Or(QVariantList& v) {
    QString s = And(v);
    while (AtWord("OR")) {
      ++pos_;
      s = QStringLiteral("(%1 OR %2)").arg(s, And(v));
    }
    return s;
  }
  QString And(QVariantList& v) {
    QString s = Unary(v);
    while (AtWord("AND")) {
      ++pos_;
      s = QStringLiteral("(%1 AND %2)").arg(s, Unary(v));
    }
    return s;
  }
  QString Unary(QVariantList& v) {
    if (AtWord("NOT")) {
      ++pos_;
      return QStringLiteral("(NOT %1)").arg(Unary(v));
    }
    if (AtSymbol("(")) {
      ++pos_;
      const QString s = Or(v);
      if (!AtSymbol(")")) Fail();
      ++pos_;
      return QStringLiteral("(%1)").arg(s);
    }
    return Comparison(v);
  }
  QString Field() {
    if (pos_ >= tokens_.size()) Fail();
    const SqlToken& t = tokens_[pos_];
    if (t.kind != SqlToken::kIdentifier && t.kind != SqlToken::kQuotedIdentifier) Fail();
    for (const QString& f : fields_) {
      if (f.compare(t.text, Qt::CaseInsensitive) == 0) {
        ++pos_;
        return QuoteIdentifier(f);
      }
    }
    throw Error(QStringLiteral("Der Filterausdruck „%1“ nennt das unbekannte Feld „%2“.")
                    .arg(expression_, t.text));
  }
  QString Comparison(QVariantList& v) {
    const QString field = Field();
    if (AtWord("IS")) {
      ++pos_;
      bool negated = false;
      if (AtWord("NOT")) {
        ++pos_;
        negated = true;
      }
      if (!AtWord("NULL")) Fail();
      ++pos_;
      return QStringLiteral("%1 IS %2NULL")
          .arg(field, negated ? QStringLiteral("NOT ") : QString());
    }
    static const char* const kOps[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    QString op;
    for (const char* o : kOps)
      if (AtSymbol(o)) op = QLatin1String(o);
    if (op.isEmpty()) Fail();
    ++pos_;
    v << Literal();
    return QStringLiteral("%1 %2 ?").arg(field,
                                         op == QStringLiteral("!=") ? QStringLiteral("<>") : op);
  }
  QVariant Literal() {
    bool negative = false;
    if (AtSymbol("-")) {
      negative = true;
      ++pos_;
    }
    if (pos_ >= tokens_.size()) Fail();
    const SqlToken& t = tokens_[pos_++];
    if (t.kind == SqlToken::kNumber) {
      bool ok = false;
      const qlonglong i = t.text.toLongLong(&ok);
      if (ok) return negative ? -i : i;
      const double d = t.text.toDouble(&ok);
      if (!ok) Fail();
      return negative ? -d : d;
    }
    if (negative) Fail();
    if (t.kind == SqlToken::kString) return t.text;
    if (t.kind == SqlToken::kIdentifier) {
      if (t.text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return 1;
      if (t.text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return 0;
    }
    Fail();
  }

  QString expression_;
  std::vector<SqlToken> tokens_;
  QStringList fields_;
  size_t pos_ = 0;
};

}  // namespace

FilterCondition ParseFilter(const QString& expression, const QStringList& field_names) {
  return Parser(expression, field_names).Run();
}

}  // namespace karvista::store
