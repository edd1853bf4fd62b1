#include "view/d3d9/xfile_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "view/d3d9/mszip.h"

namespace quorb::d3d9 {

namespace {

constexpr std::size_t kHeaderSize = 16;  // "xof " + version + format + float size
constexpr std::size_t kMaxXObjects = 1 << 16;

// Binary token numbers of the X format.
enum : std::uint16_t {
  kTokName = 1,
  kTokString = 2,
  kTokInteger = 3,
  kTokGuid = 5,
  kTokIntegerList = 6,
  kTokFloatList = 7,
  kTokOpenBrace = 10,
  kTokCloseBrace = 11,
  kTokOpenParen = 12,
  kTokCloseParen = 13,
  kTokOpenBracket = 14,
  kTokCloseBracket = 15,
  kTokOpenAngle = 16,
  kTokCloseAngle = 17,
  kTokDot = 18,
  kTokComma = 19,
  kTokSemicolon = 20,
  kTokTemplate = 31,
  kTokFirstPrimitive = 40,  // WORD, DWORD, FLOAT, ... ARRAY
  kTokLastPrimitive = 52,
};

struct Failure {
  XFileStatus status = XFileStatus::kOk;
  std::string detail;

  bool Set(XFileStatus s, std::string d) {
    if (status == XFileStatus::kOk) {
      status = s;
      detail = std::move(d);
    }
    return false;
  }
};

// A data object as the file gives it: its values in order (numbers and strings apart), the
// objects inside it and the names it refers to.
struct XObject {
  std::string type;
  std::string name;
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<std::string> references;
  std::vector<XObject> children;
};

enum class Tok {
  kEnd,
  kName,
  kString,
  kNumber,
  kGuid,
  kOpenBrace,
  kCloseBrace,
  kSeparator,
  kTemplate,
  kOther
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  double number = 0.0;
};

class Tokenizer {
 public:
  virtual ~Tokenizer() = default;
  // False with *failure set when the data cannot be read as tokens.
  virtual bool Next(Token* token, Failure* failure) = 0;
  virtual std::string Where() const = 0;
};

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class TextTokenizer : public Tokenizer {
 public:
  explicit TextTokenizer(std::span<const std::uint8_t> text) : text_(text) {}

  bool Next(Token* token, Failure* failure) override {
    SkipBlanksAndComments();
    token->text.clear();
    if (pos_ >= text_.size()) {
      token->kind = Tok::kEnd;
      return true;
    }
    const char c = At(pos_);
    if (c == '{' || c == '}') {
      token->kind = c == '{' ? Tok::kOpenBrace : Tok::kCloseBrace;
      ++pos_;
      return true;
    }
    if (c == ',' || c == ';') {
      token->kind = Tok::kSeparator;
      ++pos_;
      return true;
    }
    if (c == '[' || c == ']' || c == '(' || c == ')' || c == '.') {
      if (c != '.' || pos_ + 1 >= text_.size() || At(pos_ + 1) < '0' || At(pos_ + 1) > '9') {
        token->kind = Tok::kOther;
        ++pos_;
        return true;
      }
    }
    if (c == '<') {
      const std::size_t end = Find('>', pos_ + 1);
      if (end == std::string::npos) {
        return failure->Set(XFileStatus::kTruncated, "a class id is not closed " + Where());
      }
      token->kind = Tok::kGuid;
      pos_ = end + 1;
      return true;
    }
    if (c == '"') {
      const std::size_t end = Find('"', pos_ + 1);
      if (end == std::string::npos) {
        return failure->Set(XFileStatus::kTruncated, "a string is not closed " + Where());
      }
      token->kind = Tok::kString;
      token->text.assign(reinterpret_cast<const char*>(text_.data()) + pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return true;
    }
    if (IsNameStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNameChar(At(pos_))) ++pos_;
      token->text.assign(reinterpret_cast<const char*>(text_.data()) + start, pos_ - start);
      token->kind = EqualsIgnoringCase(token->text, "template") ? Tok::kTemplate : Tok::kName;
      return true;
    }
    if (IsNumberChar(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNumberChar(At(pos_))) ++pos_;
      const char* first = reinterpret_cast<const char*>(text_.data()) + start;
      const char* last = reinterpret_cast<const char*>(text_.data()) + pos_;
      if (first != last && *first == '+') ++first;
      const auto [end, error] = std::from_chars(first, last, token->number);
      if (error != std::errc() || end != last) {
        return failure->Set(XFileStatus::kSyntaxError, "a malformed number " + Where());
      }
      token->kind = Tok::kNumber;
      return true;
    }
    return failure->Set(XFileStatus::kSyntaxError, "an unexpected character " + Where());
  }

  std::string Where() const override { return "on line " + std::to_string(line_); }

 private:
  char At(std::size_t i) const { return static_cast<char>(text_[i]); }

  std::size_t Find(char wanted, std::size_t from) {
    for (std::size_t i = from; i < text_.size(); ++i) {
      if (At(i) == wanted) return i;
      if (At(i) == '\n') ++line_;
    }
    return std::string::npos;
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = At(pos_);
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
        ++pos_;
      } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && At(pos_ + 1) == '/')) {
        while (pos_ < text_.size() && At(pos_) != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  std::span<const std::uint8_t> text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

class BinaryTokenizer : public Tokenizer {
 public:
  BinaryTokenizer(std::span<const std::uint8_t> data, bool doubles)
      : data_(data), floatSize_(doubles ? 8 : 4) {}

  bool Next(Token* token, Failure* failure) override {
    token->text.clear();
    while (true) {
      if (listLeft_ > 0) return NextListValue(token);
      if (pos_ == data_.size()) {
        token->kind = Tok::kEnd;
        return true;
      }
      std::uint16_t kind;
      if (!Read16(&kind)) return Truncated(failure);
      switch (kind) {
        case kTokName:
        case kTokString: {
          std::uint32_t length;
          if (!Read32(&length) || data_.size() - pos_ < length) return Truncated(failure);
          token->text.assign(reinterpret_cast<const char*>(data_.data()) + pos_, length);
          pos_ += length;
          token->kind = kind == kTokName ? Tok::kName : Tok::kString;
          if (kind == kTokString && !SkipStringTerminator(failure)) return false;
          return true;
        }
        case kTokInteger: {
          std::uint32_t value = 0;
          if (!Read32(&value)) return Truncated(failure);
          token->kind = Tok::kNumber;
          token->number = value;
          return true;
        }
        case kTokGuid:
          if (data_.size() - pos_ < 16) return Truncated(failure);
          pos_ += 16;
          token->kind = Tok::kGuid;
          return true;
        case kTokIntegerList:
        case kTokFloatList: {
          std::uint32_t count;
          if (!Read32(&count)) return Truncated(failure);
          listIsFloat_ = kind == kTokFloatList;
          const std::size_t width = listIsFloat_ ? floatSize_ : 4;
          if ((data_.size() - pos_) / width < count) return Truncated(failure);
          listLeft_ = count;
          continue;  // an empty list gives no value; read on
        }
        case kTokOpenBrace:
          token->kind = Tok::kOpenBrace;
          return true;
        case kTokCloseBrace:
          token->kind = Tok::kCloseBrace;
          return true;
        case kTokComma:
        case kTokSemicolon:
          token->kind = Tok::kSeparator;
          return true;
        case kTokTemplate:
          token->kind = Tok::kTemplate;
          return true;
        default:
          if ((kind >= kTokOpenParen && kind <= kTokDot) ||
              (kind >= kTokFirstPrimitive && kind <= kTokLastPrimitive)) {
            token->kind = Tok::kOther;
            return true;
          }
          return failure->Set(XFileStatus::kSyntaxError,
                              "unknown binary token " + std::to_string(kind) + " " + Where());
      }
    }
  }

  std::string Where() const override { return "at byte " + std::to_string(pos_ + kHeaderSize); }

 private:
  bool Truncated(Failure* failure) {
    return failure->Set(XFileStatus::kTruncated, "the data ends inside a token " + Where());
  }

  bool Read16(std::uint16_t* value) {
    if (data_.size() - pos_ < 2) return false;
    *value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }

  bool Read32(std::uint32_t* value) {
    if (data_.size() - pos_ < 4) return false;
    *value = static_cast<std::uint32_t>(data_[pos_]) |
             (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
             (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
             (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }

  // A string record ends in a comma or semicolon token. Writers differ on whether that token
  // takes a 16-bit or a 32-bit field; a zero high half after it is the 32-bit form.
  bool SkipStringTerminator(Failure* failure) {
    std::uint16_t terminator;
    if (!Read16(&terminator)) return Truncated(failure);
    if (terminator != kTokComma && terminator != kTokSemicolon) {
      return failure->Set(XFileStatus::kSyntaxError, "a string lacks its terminator " + Where());
    }
    if (data_.size() - pos_ >= 2 && data_[pos_] == 0 && data_[pos_ + 1] == 0) pos_ += 2;
    return true;
  }

  bool NextListValue(Token* token) {
    --listLeft_;
    token->kind = Tok::kNumber;
    if (!listIsFloat_) {
      std::uint32_t value = 0;
      Read32(&value);  // the list's length was checked when it began
      token->number = value;
    } else if (floatSize_ == 4) {
      float value = 0.0f;
      std::memcpy(&value, data_.data() + pos_, 4);
      pos_ += 4;
      token->number = static_cast<double>(value);
    } else {
      double value = 0.0;
      std::memcpy(&value, data_.data() + pos_, 8);
      pos_ += 8;
      token->number = value;
    }
    return true;
  }

  std::span<const std::uint8_t> data_;
  std::size_t floatSize_;
  std::size_t pos_ = 0;
  std::uint32_t listLeft_ = 0;
  bool listIsFloat_ = false;
};

// Builds the object tree from the tokens; templates are read past.
class Parser {
 public:
  Parser(Tokenizer* tokens, Failure* failure) : tokens_(tokens), failure_(failure) {}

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
  bool Expect(Tok kind, const char* what, Token* token) {
    if (!tokens_->Next(token, failure_)) return false;
    if (token->kind == kind) return true;
    if (token->kind == Tok::kEnd) {
      return failure_->Set(XFileStatus::kTruncated, std::string("the data ends before ") + what);
    }
    return failure_->Set(XFileStatus::kSyntaxError,
                         std::string("expected ") + what + " " + tokens_->Where());
  }

  bool SkipTemplate() {
    Token token;
    if (!Expect(Tok::kName, "a template name", &token)) return false;
    if (!Expect(Tok::kOpenBrace, "the template's opening brace", &token)) return false;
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

  bool ParseObject(std::string type, int depth, XObject* object) {
    if (depth > kMaxXObjectDepth) {
      return failure_->Set(XFileStatus::kTooLarge, "data objects are nested too deeply");
    }
    if (++objectCount_ > kMaxXObjects) {
      return failure_->Set(XFileStatus::kTooLarge, "too many data objects");
    }
    object->type = std::move(type);
    Token token;
    if (!tokens_->Next(&token, failure_)) return false;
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
          object->numbers.push_back(token.number);
          break;
        case Tok::kString:
          object->strings.push_back(std::move(token.text));
          break;
        case Tok::kSeparator:
        case Tok::kGuid:
          break;  // separators carry nothing here; a class id is not needed
        case Tok::kOpenBrace:
          if (!ParseReference(object)) return false;
          break;
        case Tok::kName: {
          object->children.emplace_back();
          if (!ParseObject(std::move(token.text), depth + 1, &object->children.back())) {
            return false;
          }
          break;
        }
        case Tok::kEnd:
          return failure_->Set(XFileStatus::kTruncated, "the data ends inside " + object->type);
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
      object->references.push_back(std::move(token.text));
      if (!tokens_->Next(&token, failure_)) return false;
    }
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

// Reads an object's numbers in order, checking each against what it must be.
class Values {
 public:
  Values(const XObject& object, Failure* failure) : object_(object), failure_(failure) {}

  bool Count(std::uint32_t limit, const char* what, std::uint32_t* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    if (!(value >= 0.0) || value != std::floor(value) || value > static_cast<double>(limit)) {
      return Bad(std::string(what) + " is not a count from 0 to " + std::to_string(limit));
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool Index(std::uint32_t bound, const char* what, std::uint32_t* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    if (!(value >= 0.0) || value != std::floor(value) || value >= static_cast<double>(bound)) {
      return Bad(std::string(what) + " is outside 0 to " + std::to_string(bound) + " (exclusive)");
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool Float(const char* what, float* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    const float f = static_cast<float>(value);
    if (!std::isfinite(f)) return Bad(std::string(what) + " is not a finite number");
    *out = f;
    return true;
  }

  bool Color(const char* what, bool withAlpha, XColor* out) {
    return Float(what, &out->r) && Float(what, &out->g) && Float(what, &out->b) &&
           (!withAlpha || Float(what, &out->a));
  }

  // Whether the numbers want at least `count` more of `width` values each (cheap check before
  // a loop, so that a huge count is refused before anything is allocated for it).
  bool Holds(std::uint64_t count, std::uint64_t width, const char* what) {
    if (count * width > object_.numbers.size() - next_) {
      return Bad(std::string(what) + " promise more values than " + object_.type + " holds");
    }
    return true;
  }

  bool Finish() {
    if (next_ != object_.numbers.size()) {
      return Bad(object_.type + " holds more values than its counts call for");
    }
    return true;
  }

 private:
  bool Take(const char* what, double* value) {
    if (next_ >= object_.numbers.size()) {
      return Bad(object_.type + " ends before " + what);
    }
    *value = object_.numbers[next_++];
    return true;
  }

  bool Bad(std::string detail) {
    const std::string where =
        object_.name.empty() ? object_.type : object_.type + " " + object_.name;
    return failure_->Set(XFileStatus::kBadMesh, where + ": " + detail);
  }

  const XObject& object_;
  Failure* failure_;
  std::size_t next_ = 0;
};

bool ReadMaterial(const XObject& object, Failure* failure, XMaterial* material) {
  Values values(object, failure);
  if (!values.Color("the face colour", true, &material->diffuse) ||
      !values.Float("the power", &material->power) ||
      !values.Color("the specular colour", false, &material->specular) ||
      !values.Color("the emissive colour", false, &material->emissive) || !values.Finish()) {
    return false;
  }
  for (const XObject& child : object.children) {
    if (child.type == "TextureFilename" && !child.strings.empty()) {
      material->textureFilename = child.strings.front();
    }
  }
  return true;
}

// Named Materials anywhere in the file, the first of each name, for references to them.
void IndexMaterials(const std::vector<XObject>& objects,
                    std::unordered_map<std::string, const XObject*>* index) {
  for (const XObject& object : objects) {
    if (object.type == "Material" && !object.name.empty()) index->emplace(object.name, &object);
    IndexMaterials(object.children, index);
  }
}

class MeshCollector {
 public:
  MeshCollector(const std::vector<XObject>& file, Failure* failure, XMeshData* out)
      : failure_(failure), out_(out) {
    IndexMaterials(file, &namedMaterials_);
  }

  bool Collect(const std::vector<XObject>& objects, const D3DXMATRIX& transform) {
    for (const XObject& object : objects) {
      if (object.type == "Mesh") {
        if (!AddMesh(object, transform)) return false;
      } else if (object.type == "Frame") {
        D3DXMATRIX frame = transform;
        for (const XObject& child : object.children) {
          if (child.type != "FrameTransformMatrix") continue;
          // The frame's matrix places its contents in the parent's space: applied first.
          Values values(child, failure_);
          D3DXMATRIX local;
          for (int i = 0; i < 16; ++i) {
            if (!values.Float("the frame matrix", &local.m[i / 4][i % 4])) return false;
          }
          if (!values.Finish()) return false;
          D3DXMatrixMultiply(&frame, &local, &transform);
        }
        if (!Collect(object.children, frame)) return false;
      }
    }
    return true;
  }

  int meshes() const { return meshes_; }

 private:
  bool AddMesh(const XObject& mesh, const D3DXMATRIX& transform) {
    ++meshes_;
    Values values(mesh, failure_);
    std::uint32_t vertexCount, faceCount;
    if (!values.Count(kMaxXMeshVertices, "the vertex count", &vertexCount) ||
        !values.Holds(vertexCount, 3, "the vertices")) {
      return false;
    }
    const std::size_t firstVertex = out_->positions.size();
    if (firstVertex + vertexCount > kMaxXMeshVertices) {
      return failure_->Set(XFileStatus::kTooLarge, "the meshes have too many vertices");
    }
    const bool identity = D3DXMatrixIsIdentity(&transform);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
      D3DXVECTOR3 p;
      if (!values.Float("a vertex", &p.x) || !values.Float("a vertex", &p.y) ||
          !values.Float("a vertex", &p.z)) {
        return false;
      }
      if (!identity) D3DXVec3TransformCoord(&p, &p, &transform);
      out_->positions.push_back(p);
    }

    if (!values.Count(kMaxXMeshTriangles, "the face count", &faceCount) ||
        !values.Holds(faceCount, 4, "the faces")) {
      return false;
    }
    const std::size_t firstTriangle = out_->attributes.size();
    std::vector<std::uint32_t> trianglesPerFace(faceCount);
    std::vector<std::uint32_t> corners;
    for (std::uint32_t f = 0; f < faceCount; ++f) {
      std::uint32_t cornerCount;
      if (!values.Count(kMaxXFaceCorners, "a face's corner count", &cornerCount)) return false;
      if (cornerCount < 3) {
        return failure_->Set(XFileStatus::kBadMesh, "Mesh: a face has fewer than 3 corners");
      }
      corners.resize(cornerCount);
      for (std::uint32_t& c : corners) {
        if (!values.Index(vertexCount, "a face's vertex index", &c)) return false;
      }
      if (out_->attributes.size() + cornerCount - 2 > kMaxXMeshTriangles) {
        return failure_->Set(XFileStatus::kTooLarge, "the meshes have too many triangles");
      }
      for (std::uint32_t k = 1; k + 1 < cornerCount; ++k) {
        const auto base = static_cast<std::uint32_t>(firstVertex);
        out_->indices.insert(out_->indices.end(),
                             {base + corners[0], base + corners[k], base + corners[k + 1]});
        out_->attributes.push_back(0);
      }
      trianglesPerFace[f] = cornerCount - 2;
    }
    if (!values.Finish()) return false;
    out_->fileFaceCount += faceCount;

    for (const XObject& child : mesh.children) {
      if (child.type == "MeshVertexColors") {
        if (!ReadVertexColors(child, firstVertex, vertexCount)) return false;
      } else if (child.type == "MeshMaterialList") {
        if (!ReadMaterialList(child, faceCount, trianglesPerFace, firstTriangle)) return false;
      }
    }
    return true;
  }

  bool ReadVertexColors(const XObject& object, std::size_t firstVertex, std::uint32_t vertexCount) {
    Values values(object, failure_);
    std::uint32_t count;
    if (!values.Count(kMaxXMeshVertices, "the colour count", &count) ||
        !values.Holds(count, 5, "the vertex colours")) {
      return false;
    }
    // Vertices of earlier meshes without colours of their own stay white.
    out_->colors.resize(out_->positions.size(), 0xFFFFFFFFu);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t index;
      XColor c;
      if (!values.Index(vertexCount, "a coloured vertex's index", &index) ||
          !values.Color("a vertex colour", true, &c)) {
        return false;
      }
      out_->colors[firstVertex + index] = D3DCOLOR_COLORVALUE(c.r, c.g, c.b, c.a);
    }
    return values.Finish();
  }

  bool ReadMaterialList(const XObject& object, std::uint32_t faceCount,
                        const std::vector<std::uint32_t>& trianglesPerFace,
                        std::size_t firstTriangle) {
    Values values(object, failure_);
    std::uint32_t materialCount, indexCount;
    if (!values.Count(kMaxXObjects, "the material count", &materialCount) ||
        !values.Count(faceCount, "the face index count", &indexCount)) {
      return false;
    }
    if (indexCount == 0 && faceCount > 0 && materialCount > 0) {
      return failure_->Set(XFileStatus::kBadMesh, "MeshMaterialList gives no face materials");
    }
    const auto firstMaterial = static_cast<std::uint32_t>(out_->materials.size());
    std::vector<std::uint32_t> faceMaterial(indexCount);
    for (std::uint32_t& m : faceMaterial) {
      if (!values.Index(materialCount, "a face's material index", &m)) return false;
    }
    if (!values.Finish()) return false;

    // Materials in order: those written inside the list, then those it refers to by name.
    std::vector<XMaterial> materials;
    for (const XObject& child : object.children) {
      if (child.type != "Material") continue;
      if (!ReadMaterial(child, failure_, &materials.emplace_back())) return false;
    }
    for (const std::string& name : object.references) {
      const auto named = namedMaterials_.find(name);
      if (named == namedMaterials_.end()) {
        return failure_->Set(XFileStatus::kBadMesh, "no Material is named " + name);
      }
      if (!ReadMaterial(*named->second, failure_, &materials.emplace_back())) return false;
    }
    if (materials.size() != materialCount) {
      return failure_->Set(XFileStatus::kBadMesh,
                           "MeshMaterialList promises " + std::to_string(materialCount) +
                               " materials and holds " + std::to_string(materials.size()));
    }
    out_->materials.insert(out_->materials.end(), materials.begin(), materials.end());

    // A shorter list than the faces applies its last entry to the rest, as writers expect.
    std::size_t triangle = firstTriangle;
    for (std::uint32_t f = 0; f < faceCount; ++f) {
      const std::uint32_t m =
          indexCount == 0 ? 0 : faceMaterial[std::min<std::size_t>(f, indexCount - 1)];
      for (std::uint32_t k = 0; k < trianglesPerFace[f]; ++k) {
        out_->attributes[triangle++] = firstMaterial + m;
      }
    }
    return true;
  }

  std::unordered_map<std::string, const XObject*> namedMaterials_;
  Failure* failure_;
  XMeshData* out_;
  int meshes_ = 0;
};

XFileResult Fail(XFileStatus status, std::string detail) {
  XFileResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

const char* XFileStatusName(XFileStatus status) {
  switch (status) {
    case XFileStatus::kOk:
      return "ok";
    case XFileStatus::kBadHeader:
      return "bad header";
    case XFileStatus::kUnsupportedFormat:
      return "unsupported format";
    case XFileStatus::kTooLarge:
      return "too large";
    case XFileStatus::kTruncated:
      return "truncated";
    case XFileStatus::kBadCompression:
      return "bad compression";
    case XFileStatus::kSyntaxError:
      return "syntax error";
    case XFileStatus::kBadMesh:
      return "bad mesh";
    case XFileStatus::kNoMesh:
      return "no mesh";
  }
  return "unknown";
}

XFileResult ParseXFileMesh(std::span<const std::uint8_t> data) {
  if (data.size() < kHeaderSize) return Fail(XFileStatus::kTruncated, "shorter than the header");
  const std::string_view header(reinterpret_cast<const char*>(data.data()), kHeaderSize);
  const auto digits = [](std::string_view s) {
    for (char c : s) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (header.substr(0, 4) != "xof " || header.substr(4, 2) != "03" ||
      !digits(header.substr(6, 2))) {
    return Fail(XFileStatus::kBadHeader, "not an X file of version 3");
  }
  const std::string_view format = header.substr(8, 4);
  const bool text = format == "txt " || format == "tzip";
  const bool compressed = format == "tzip" || format == "bzip";
  if (!text && format != "bin " && format != "bzip") {
    return Fail(XFileStatus::kUnsupportedFormat, "unknown format \"" + std::string(format) + "\"");
  }
  const std::string_view floatSize = header.substr(12, 4);
  if (floatSize != "0032" && floatSize != "0064") {
    return Fail(XFileStatus::kBadHeader, "unknown float size \"" + std::string(floatSize) + "\"");
  }

  std::span<const std::uint8_t> body = data.subspan(kHeaderSize);
  MsZipResult inflated;
  if (compressed) {
    if (body.size() < 4) return Fail(XFileStatus::kTruncated, "the compressed size is missing");
    // The size counts the 16 header bytes as if the file had been written uncompressed.
    const std::uint32_t total = ReadU32(body.data());
    if (total < kHeaderSize) return Fail(XFileStatus::kBadCompression, "impossible inflated size");
    if (total - kHeaderSize > kMaxXFileBytes) {
      return Fail(XFileStatus::kTooLarge, "inflates to more than the limit");
    }
    inflated = InflateMsZipBlocks(body.subspan(4), total - kHeaderSize);
    if (inflated.status != MsZipStatus::kOk) {
      return Fail(inflated.status == MsZipStatus::kTruncated ? XFileStatus::kTruncated
                                                             : XFileStatus::kBadCompression,
                  inflated.detail);
    }
    body = inflated.data;
  } else if (body.size() > kMaxXFileBytes) {
    return Fail(XFileStatus::kTooLarge, "larger than the limit");
  }

  std::unique_ptr<Tokenizer> tokens;
  if (text) {
    tokens = std::make_unique<TextTokenizer>(body);
  } else {
    tokens = std::make_unique<BinaryTokenizer>(body, floatSize == "0064");
  }
  Failure failure;
  std::vector<XObject> objects;
  Parser parser(tokens.get(), &failure);
  if (!parser.ParseFile(&objects)) return Fail(failure.status, failure.detail);

  XFileResult result;
  MeshCollector collector(objects, &failure, &result.mesh);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  if (!collector.Collect(objects, identity)) return Fail(failure.status, failure.detail);
  if (collector.meshes() == 0) return Fail(XFileStatus::kNoMesh, "the file holds no Mesh");
  if (!result.mesh.colors.empty())
    result.mesh.colors.resize(result.mesh.positions.size(), 0xFFFFFFFFu);
  return result;
}

}  // namespace quorb::d3d9
