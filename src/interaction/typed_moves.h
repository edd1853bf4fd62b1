// Edit, Enter Moves, Copy Moves and Paste Moves: moves in notation (model/move_notation.h),
// typed into a text entry or taken from the clipboard, played with animated turns; and the turns
// since the last whole-cube change put on the clipboard in the same notation.
#pragma once

#include <string_view>

namespace quorb {

// The text entry of Enter Moves and the caption of the box that names a mistake.
inline constexpr const char* kEnterMovesTitle = "Enter Moves";
inline constexpr const char* kEnterMovesPrompt = "Moves, such as R U R' U' or (R U R' U')3:";
inline constexpr const char* kPasteMovesCaption = "Paste Moves";

// Plays the moves of `text`: each turn animated at the Turn Speed and one step of the history,
// each rotation (x, y, z) turning the view. A text with a mistake plays nothing: a box with the
// caption names the mistake. A turn ends a solution being played step by step, as a key does.
// Escape or the close box stops the moves after the one under way; the rest are not played.
void PlayTypedMoves(std::string_view text, const char* caption);

// Enter Moves (40047): asks for a line of moves and plays it; the line typed last comes back
// in the entry. Copy Moves (40048): the turns since the last Reset, Mix or other whole-cube
// change, on the clipboard. Paste Moves (40049): plays the clipboard's moves.
// While a slice is dragged none of them does anything, as the turning keys do nothing then.
void EnterMovesCommand();
void CopyMovesCommand();
void PasteMovesCommand();

}  // namespace quorb
