/*
 * Converts between plain bytes and a chain of MSZIP blocks with zlib, one function for each
 * direction. Both keep a single zlib stream for the whole call and reset it before each block,
 * then load the plain bytes just before that block as its dictionary, so blocks must be handled in
 * order from the first. Inflating checks a block's header against what remains of input and output
 * before zlib sees it, and stops at the first failure.
 */
#include "view/d3d9/mszip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace quorb::d3d9 {

namespace {

constexpr int kRawDeflateWindowBits = -15;  // negative: no zlib header, 32 KiB window

std::uint16_t ReadU16(const std::uint8_t* p) {
  // Low byte first: the bytes 00 80 give 0x8000, or 32768.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Keeps only the low 16 bits of the value, so callers must pass at most 65535.
void AppendU16(std::vector<std::uint8_t>* out, std::size_t value) {
  out->push_back(static_cast<std::uint8_t>(value & 0xFF));
  out->push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Starts from a fresh result, so a failure carries no data even when earlier blocks inflated well.
MsZipResult Failure(MsZipStatus status, std::string detail) {
  MsZipResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

// Owns a zlib stream for the length of one call.
class RawInflater {
 public:
  RawInflater() { ok_ = inflateInit2(&stream_, kRawDeflateWindowBits) == Z_OK; }
  ~RawInflater() {
    if (ok_) inflateEnd(&stream_);
  }
  // A copy would end the same zlib state twice.
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;
  bool ok() const { return ok_; }
  z_stream* stream() { return &stream_; }

 private:
  // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own
  // allocator.
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

MsZipResult InflateMsZipBlocks(std::span<const std::uint8_t> blocks, std::size_t outputSize) {
  MsZipResult result;
  // Grown block by block rather than sized from the promised total, so that a small input
  // claiming a large output costs no more memory than its blocks really give.
  result.data.reserve(std::min(outputSize, 8 * kMsZipBlockSize));
  RawInflater inflater;
  if (!inflater.ok()) return Failure(MsZipStatus::kBadDeflate, "zlib could not start inflating");
  z_stream* z = inflater.stream();

  std::size_t in = 0, out = 0, block = 0;
  // An outputSize of 0 succeeds without reading a block.
  while (out < outputSize) {
    // The subtraction cannot wrap: in advances only past blocks already found to fit.
    if (blocks.size() - in < 6) {
      return Failure(MsZipStatus::kTruncated,
                     "compressed data ends before block " + std::to_string(block));
    }
    const std::size_t plainSize = ReadU16(&blocks[in]);
    const std::size_t packedSize = ReadU16(&blocks[in + 2]);
    if (blocks[in + 4] != 'C' || blocks[in + 5] != 'K') {
      return Failure(MsZipStatus::kBadSignature,
                     "block " + std::to_string(block) + " lacks the CK signature");
    }
    // Refusing a block that overshoots the total makes out land exactly on outputSize. A
    // packedSize above 2 leaves at least one deflate byte after the signature.
    if (plainSize == 0 || plainSize > kMsZipBlockSize || plainSize > outputSize - out ||
        packedSize <= 2) {
      return Failure(MsZipStatus::kBadBlock,
                     "block " + std::to_string(block) + " has impossible sizes");
    }
    if (blocks.size() - in - 4 < packedSize) {
      return Failure(MsZipStatus::kTruncated, "block " + std::to_string(block) + " is cut short");
    }
    if (inflateReset(z) != Z_OK) return Failure(MsZipStatus::kBadDeflate, "zlib reset failed");
    if (out > 0) {
      // Blocks may be shorter than 32768 bytes, so this history can span several of them.
      const std::size_t history = std::min(out, kMsZipBlockSize);
      if (inflateSetDictionary(z, result.data.data() + out - history, static_cast<uInt>(history)) !=
          Z_OK) {
        return Failure(MsZipStatus::kBadDeflate, "zlib refused the previous block as dictionary");
      }
    }
    result.data.resize(out + plainSize);
    // zlib's input pointer is not const in its interface; it never writes through it.
    z->next_in = const_cast<Bytef*>(&blocks[in + 6]);
    z->avail_in = static_cast<uInt>(packedSize - 2);
    z->next_out = result.data.data() + out;
    z->avail_out = static_cast<uInt>(plainSize);
    const int status = inflate(z, Z_FINISH);
    // Both tests are needed: a stream can end before filling plainSize, or fill it without having
    // ended.
    if (status != Z_STREAM_END || z->avail_out != 0) {
      return Failure(MsZipStatus::kBadDeflate,
                     "block " + std::to_string(block) + " does not inflate to its size");
    }
    // packedSize already counts the signature, so only the two size fields are added: with
    // packedSize 10, 8 deflate bytes start at in + 6 and the next block at in + 14.
    out += plainSize;
    in += 4 + packedSize;
    ++block;
  }
  return result;
}

std::vector<std::uint8_t> DeflateMsZipBlocks(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, 9,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return out;
  }
  std::vector<std::uint8_t> packed;
  // 40000 bytes become blocks of 32768 and 7232; empty data yields no blocks.
  for (std::size_t start = 0; start < data.size(); start += kMsZipBlockSize) {
    const std::size_t length = std::min(kMsZipBlockSize, data.size() - start);
    deflateReset(&z);
    if (start > 0) {
      const std::size_t history = std::min(start, kMsZipBlockSize);
      deflateSetDictionary(&z, data.data() + start - history, static_cast<uInt>(history));
    }
    // Sized for the worst case, so one deflate call with Z_FINISH can complete the block.
    packed.resize(deflateBound(&z, static_cast<uLong>(length)));
    z.next_in = const_cast<Bytef*>(data.data() + start);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    const std::size_t packedLength = packed.size() - z.avail_out;
    AppendU16(&out, length);
    AppendU16(&out, packedLength + 2);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(packedLength));
  }
  deflateEnd(&z);
  return out;
}

}  // namespace quorb::d3d9
