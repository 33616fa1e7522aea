/*
 * Moves a selection over the puzzle's grid by key and taps the selected tile through
 * RotatedImage::Rotate, as a finger would. Follow then lays the frame over that tile, each frame
 * anew.
 */
#include "game/minigames/puzzle/TileCursor.h"

#include <algorithm>

#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/puzzle/Puzzle.h"

namespace MiniGame2 {

void TileCursor::Update() {
    using engine::Input;
    if (!puzzle || puzzle->ppuzzlePieces.empty()) return;
    const int count = int(puzzle->ppuzzlePieces.size());
    const int cols = std::max(1, puzzle->columns);
    int next = selected_;
    if (Input::GetKeyDown("Left") && next % cols > 0) --next;
    // Moves stop at the edges instead of wrapping. With 8 tiles in 3 columns, Right on tile 7
    // stays put: its row has a third column, but there is no tile 8.
    if (Input::GetKeyDown("Right") && next % cols < cols - 1 && next + 1 < count) ++next;
    if (Input::GetKeyDown("Up") && next - cols >= 0) next -= cols;
    if (Input::GetKeyDown("Down") && next + cols < count) next += cols;
    const bool tap = Input::GetKeyDown("Space") || Input::GetKeyDown("Return");
    if (next != selected_ || tap) used_ = true;
    selected_ = next;
    // The selection has moved by now, so an arrow and Space in the same frame tap the new tile.
    if (tap)
        if (RotatedImage* piece = puzzle->ppuzzlePieces[std::size_t(selected_)]) piece->Rotate();
    Follow();
}

void TileCursor::Follow() {
    if (!frame) return;
    frame->SetActive(used_);
    RotatedImage* piece = puzzle->ppuzzlePieces[std::size_t(selected_)];
    auto* target = piece ? piece->GetComponent<engine::RectTransform>() : nullptr;
    auto* rect = frame->GetComponent<engine::RectTransform>();
    if (!target || !rect) return;
    rect->SetAnchor({0, 0});
    rect->anchoredPosition = target->Center();
    rect->sizeDelta = target->size() + engine::Vec2{16, 16};
}

}  // namespace MiniGame2
