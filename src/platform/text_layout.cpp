// DrawText's line breaking. Glyph advances are whole pixels and there is no kerning, so the
// width of a line is the sum of the widths of its pieces and lines can be built up piece by
// piece.
#include "platform/text_layout.h"

#include "platform/gdi.h"

namespace quorb::platform {
namespace {

constexpr int kTabColumns = 8;  // tab stops every eight average character widths

std::string RemovePrefixes(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      result.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      result.push_back('&');
      ++i;
    }
  }
  return result;
}

std::string ExpandTabs(const TextFont& font, std::string_view text, bool expand) {
  std::string result;
  const int spaceWidth = std::max(1, font.measure(" "));
  const int averageWidth = std::max(1, font.measure("abcdefghijklmnopqrstuvwxyz") / 26);
  const int tabStop = kTabColumns * averageWidth;
  int width = 0;
  for (char c : text) {
    if (c != '\t') {
      result.push_back(c);
      width += font.measure(std::string_view(&c, 1));
      continue;
    }
    if (!expand) continue;
    const int next = (width / tabStop + 1) * tabStop;
    while (width < next) {
      result.push_back(' ');
      width += spaceWidth;
    }
  }
  return result;
}

// Length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

void BreakParagraph(const TextFont& font, const std::string& paragraph, int width,
                    std::vector<TextLine>* lines) {
  std::string line;
  int lineWidth = 0;
  std::string blanks;  // the blanks since the last word
  int blanksWidth = 0;
  bool firstLine = true;  // blanks opening the paragraph are kept; those at a break are dropped
  bool emitted = false;
  const auto emit = [&] {
    lines->push_back(TextLine{line, lineWidth});
    line.clear();
    lineWidth = 0;
    firstLine = false;
    emitted = true;
  };
  std::size_t i = 0;
  while (i < paragraph.size()) {
    const std::size_t start = i;
    if (paragraph[i] == ' ') {
      while (i < paragraph.size() && paragraph[i] == ' ') ++i;
      blanks.assign(paragraph, start, i - start);
      blanksWidth = font.measure(blanks);
      continue;
    }
    while (i < paragraph.size() && paragraph[i] != ' ') ++i;
    std::string word = paragraph.substr(start, i - start);
    int wordWidth = font.measure(word);
    if (!line.empty() && lineWidth + blanksWidth + wordWidth > width) {
      emit();
    } else if (!line.empty() || firstLine) {
      line += blanks;
      lineWidth += blanksWidth;
    }
    blanks.clear();
    blanksWidth = 0;
    // A word wider than a whole line is cut where it passes the edge.
    while (lineWidth + wordWidth > width && word.size() > 1) {
      std::size_t cut = 0;
      int cutWidth = 0;
      while (cut < word.size()) {
        const std::size_t step =
            std::min(SequenceLength(static_cast<unsigned char>(word[cut])), word.size() - cut);
        const int stepWidth = font.measure(std::string_view(word).substr(cut, step));
        if (lineWidth + cutWidth + stepWidth > width && (cut > 0 || !line.empty())) break;
        cut += step;
        cutWidth += stepWidth;
      }
      if (cut == 0) {
        emit();
        continue;
      }
      if (cut >= word.size()) break;
      line += word.substr(0, cut);
      lineWidth += cutWidth;
      emit();
      word.erase(0, cut);
      wordWidth = font.measure(word);
    }
    line += word;
    lineWidth += wordWidth;
  }
  if (!line.empty() || !emitted) lines->push_back(TextLine{line, lineWidth});
}

}  // namespace

std::vector<TextLine> LayoutText(const TextFont& font, std::string_view text, int width,
                                 UINT format) {
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool wordBreak = (format & DT_WORDBREAK) != 0 && !singleLine;
  std::vector<std::string> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (!singleLine) paragraphs.emplace_back();
      continue;
    }
    paragraphs.back().push_back(c);
  }
  std::vector<TextLine> lines;
  for (std::string& paragraph : paragraphs) {
    if ((format & DT_NOPREFIX) == 0) paragraph = RemovePrefixes(paragraph);
    paragraph = ExpandTabs(font, paragraph, (format & DT_EXPANDTABS) != 0);
    if (wordBreak) {
      BreakParagraph(font, paragraph, width, &lines);
    } else {
      lines.push_back(TextLine{paragraph, font.measure(paragraph)});
    }
  }
  return lines;
}

}  // namespace quorb::platform
