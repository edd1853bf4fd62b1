// The object tree from the tokens of either form.
#include <string>
#include <utility>

#include "view/d3d9/detail/xfile_objects.h"

namespace quorb::d3d9::xfile {

namespace {

// Builds the object tree from the tokens; templates are read past.
class Parser {
 public:
  // Both pointers are borrowed and must stay valid while parsing.
  Parser(Tokenizer* tokens, Failure* failure) : tokens_(tokens), failure_(failure) {}

  // The end of the data is legal only here, between top-level objects; inside an object, template
  // or reference it is reported as truncation.
  bool ParseFile(std::vector<XObject>* objects) {
    Token token;
    while (true) {
      if (!tokens_->Next(&token, failure_)) return false;
      switch (token.kind) {
        case Tok::kEnd:
          return true;
        case Tok::kTemplate:
          if (!SkipTemplate()) return false;
          break;
        case Tok::kName: {
          // The object is added first and filled in place. Nothing else is appended to this vector
          // while ParseObject runs, so the pointer to its last element stays valid.
          objects->emplace_back();
          if (!ParseObject(std::move(token.text), 1, &objects->back())) return false;
          break;
        }
        case Tok::kSeparator:
          break;
        default:
          return failure_->Set(XFileStatus::kSyntaxError,
                               "expected a data object or template " + tokens_->Where());
      }
    }
  }

 private:
  // Tells data that stops too early (kTruncated) from a wrong token (kSyntaxError). On success the
  // token's text is left for the caller.
  bool Expect(Tok kind, const char* what, Token* token) {
    if (!tokens_->Next(token, failure_)) return false;
    if (token->kind == kind) return true;
    if (token->kind == Tok::kEnd) {
      return failure_->Set(XFileStatus::kTruncated, std::string("the data ends before ") + what);
    }
    return failure_->Set(XFileStatus::kSyntaxError,
                         std::string("expected ") + what + " " + tokens_->Where());
  }

  // Called once the template keyword has been consumed. The body is not interpreted; only its
  // braces matter.
  bool SkipTemplate() {
    Token token;
    if (!Expect(Tok::kName, "a template name", &token)) return false;
    if (!Expect(Tok::kOpenBrace, "the template's opening brace", &token)) return false;
    // Depth starts at 1 for the brace just read. Inner braces raise it to 2 and back, and the loop
    // ends on the brace that returns it to 0.
    for (int depth = 1; depth > 0;) {
      if (!tokens_->Next(&token, failure_)) return false;
      if (token.kind == Tok::kEnd) {
        return failure_->Set(XFileStatus::kTruncated, "the data ends inside a template");
      }
      if (token.kind == Tok::kOpenBrace) ++depth;
      if (token.kind == Tok::kCloseBrace) --depth;
    }
    return true;
  }

  // The caller has already consumed the type name. Depth is 1 for top-level objects, so 32 nested
  // levels pass and the 33rd is refused, which bounds the recursion here and in later walks of the
  // tree.
  bool ParseObject(std::string type, int depth, XObject* object) {
    if (depth > kMaxXObjectDepth) {
      return failure_->Set(XFileStatus::kTooLarge, "data objects are nested too deeply");
    }
    // The count runs over the whole tree, not per parent, so many small siblings reach the limit
    // as surely as deep nesting.
    if (++objectCount_ > kMaxXObjects) {
      return failure_->Set(XFileStatus::kTooLarge, "too many data objects");
    }
    object->type = std::move(type);
    Token token;
    if (!tokens_->Next(&token, failure_)) return false;
    // The instance name is optional: two names before the brace are type and name, one is the type
    // alone.
    if (token.kind == Tok::kName) {
      object->name = std::move(token.text);
      if (!tokens_->Next(&token, failure_)) return false;
    }
    if (token.kind != Tok::kOpenBrace) {
      if (token.kind == Tok::kEnd) {
        return failure_->Set(XFileStatus::kTruncated, "the data ends in a data object's header");
      }
      return failure_->Set(XFileStatus::kSyntaxError, "expected the opening brace of " +
                                                          object->type + " " + tokens_->Where());
    }
    while (true) {
      if (!tokens_->Next(&token, failure_)) return false;
      switch (token.kind) {
        case Tok::kCloseBrace:
          return true;
        case Tok::kNumber:
          // All numbers go into one flat list without member boundaries. What each one means
          // depends on its position, so they must stay in file order.
          object->numbers.push_back(token.number);
          break;
        case Tok::kString:
          object->strings.push_back(std::move(token.text));
          break;
        case Tok::kSeparator:
        case Tok::kGuid:
          break;  // separators carry nothing here; a class id is not needed
        // A brace with no type name before it opens a reference; a child object always starts with
        // its type name, handled below.
        case Tok::kOpenBrace:
          if (!ParseReference(object)) return false;
          break;
        case Tok::kName: {
          // The child sits in this object's own vector, which does not grow again until the
          // recursive call returns, so its address holds.
          object->children.emplace_back();
          if (!ParseObject(std::move(token.text), depth + 1, &object->children.back())) {
            return false;
          }
          break;
        }
        case Tok::kEnd:
          return failure_->Set(XFileStatus::kTruncated, "the data ends inside " + object->type);
        // Template keywords and Tok::kOther tokens end up here, since neither belongs in an
        // object's data.
        default:
          return failure_->Set(XFileStatus::kSyntaxError,
                               "unexpected token in " + object->type + " " + tokens_->Where());
      }
    }
  }

  // "{ name }", "{ name <class id> }" or "{ <class id> }", after the opening brace.
  bool ParseReference(XObject* object) {
    Token token;
    if (!tokens_->Next(&token, failure_)) return false;
    if (token.kind == Tok::kName) {
      // Only the name is stored and it is not looked up here, so a reference may come before the
      // object it names.
      object->references.push_back(std::move(token.text));
      if (!tokens_->Next(&token, failure_)) return false;
    }
    // The class id is read past. A reference made only of an id therefore succeeds but adds
    // nothing to references.
    if (token.kind == Tok::kGuid && !tokens_->Next(&token, failure_)) return false;
    if (token.kind == Tok::kCloseBrace) return true;
    if (token.kind == Tok::kEnd) {
      return failure_->Set(XFileStatus::kTruncated, "the data ends inside a reference");
    }
    return failure_->Set(XFileStatus::kSyntaxError, "a malformed reference " + tokens_->Where());
  }

  Tokenizer* tokens_;
  Failure* failure_;
  std::size_t objectCount_ = 0;
};

}  // namespace

bool ParseXObjects(Tokenizer* tokens, Failure* failure, std::vector<XObject>* objects) {
  Parser parser(tokens, failure);
  return parser.ParseFile(objects);
}

}  // namespace quorb::d3d9::xfile
