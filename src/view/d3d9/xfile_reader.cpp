/*
 * Turns the bytes of an X file into one merged mesh, or into a status with an explanation. The
 * 16-byte header is checked first, because it decides whether the body must be inflated and which
 * tokenizer reads it. From there both forms share one path: the tokens become an object tree, and
 * the meshes are collected from that tree. Each stage stops at its first failure, and Fail then
 * returns a fresh result, so no partly read mesh gets out.
 */
#include "view/d3d9/xfile_reader.h"

#include <string_view>
#include <utility>

#include "view/d3d9/detail/xfile_objects.h"
#include "view/d3d9/detail/xfile_tokens.h"
#include "view/d3d9/mszip.h"

namespace quorb::d3d9 {

namespace {

using xfile::kHeaderSize;

XFileResult Fail(XFileStatus status, std::string detail) {
  XFileResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

// Reads little-endian on any host; the caller must make sure that four bytes are there.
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
  // Reached only for a value outside the enumerators, for instance one cast from an integer.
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
  // In "xof 0303txt 0032" characters 4 and 5 are the major version, which must be 03; the minor
  // version may be any two digits.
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
  // Declared outside the branch because body becomes a view of its data, which the tokenizer reads
  // until parsing ends.
  MsZipResult inflated;
  if (compressed) {
    if (body.size() < 4) return Fail(XFileStatus::kTruncated, "the compressed size is missing");
    // The size counts the 16 header bytes as if the file had been written uncompressed.
    const std::uint32_t total = ReadU32(body.data());
    // Checked first, since the unsigned subtractions below would wrap for a total under 16.
    if (total < kHeaderSize) return Fail(XFileStatus::kBadCompression, "impossible inflated size");
    // The size is refused before inflating starts. A total of 1016 asks for 1000 bytes of output,
    // because the header is not part of the compressed data.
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

  std::unique_ptr<xfile::Tokenizer> tokens;
  if (text) {
    tokens = xfile::MakeTextTokenizer(body);
  } else {
    // The float size matters only to the binary form, where it sets the width of list values; text
    // numbers are read without it.
    tokens = xfile::MakeBinaryTokenizer(body, floatSize == "0064");
  }
  xfile::Failure failure;
  std::vector<xfile::XObject> objects;
  if (!xfile::ParseXObjects(tokens.get(), &failure, &objects)) {
    return Fail(failure.status, failure.detail);
  }

  XFileResult result;
  // The collector keeps pointers into objects while it works, so the tree stays alive and
  // unchanged until this returns.
  if (!xfile::CollectXMeshes(objects, &failure, &result.mesh)) {
    return Fail(failure.status, failure.detail);
  }
  return result;
}

}  // namespace quorb::d3d9
