// The Teacher's step texts and how far each one scrolls.
//
// The texts speak of the default colours (top blue, bottom white, front red, back orange, left
// green, right yellow, "Empty" purple) and of the view the Teacher restores at every step: top
// face on top, left face on the left, front face on the right. Every colour, place and move
// named here is what the step's example cube and example solution show. No "&": the Teacher
// draws with mnemonic marks on, which would eat it.
#include "tutorial/tutorial_data.h"

namespace quorb::tutorial {

// Adjacent literals join into one entry, so only the comma after a paragraph's last literal ends a
// step. Drop one and two steps merge, every later text moves down an index, and the array still
// compiles with an empty last view. Entry 17 ends in "\n" because StepText appends entry 19
// straight after it, and the newline makes that part start a new paragraph. Moves quoted here are
// plain text, unchecked against ExampleSolutionMoves: step 16's "Rs D' Rs'" must match codes 4, 8,
// 132 by hand. The header's extern declaration gives this constexpr array external linkage, which
// tutorial_data.cpp needs to link.
constexpr std::array<std::string_view, 20> StepTexts = {
    // 0
    "Welcome! In 19 steps the Teacher shows you how to solve the cube one layer at a time. "
    "Each step sets up an example on the cube, and \"Show Example Solution\" plays its moves.\n"
    "The example shows only the six centres. They tell you which colours are opposite each "
    "other: blue top and white bottom, red front and orange back, green left and yellow right. "
    "No turn ever changes that, as the legend below shows.\n"
    "At every step the view goes back to its natural position: top face on top, left face on "
    "the left, front face on the right. To copy your own cube, pick a colour in the Color "
    "Options window (Colors, in the Options menu) and click stickers to paint them, then keep "
    "the cube with Save Cube As.",

    // 1
    "The method solves the cube in layers: first the top layer, then the middle layer, and the "
    "bottom layer last.\n"
    "The first goal is the cross on the top face that the example shows: the blue centre with "
    "four blue edges around it, the other colour of each edge matching the centre beside it. "
    "Red sits over red and green over green; orange and yellow do the same on the hidden back "
    "and right faces.\n"
    "Purple stickers do not matter in a step. Drag with the right mouse button to look at the "
    "hidden faces.",

    // 2
    "Only the top cross matters for now: the top centre and its four edges, as in the example. "
    "Leave the side centres aside at first, but put opposite colours on opposite sides: red "
    "across the top from orange, and green across from yellow. Step 6 shows how to line the "
    "cross up with the centres afterwards.",

    // 3
    "A missing cross edge can be in one of three places: in the top layer in the wrong spot or "
    "flipped, in the middle layer, or in the bottom layer.\n"
    "The middle layer is the easy case: one face turn lifts it. In the example the red-blue "
    "edge sits between the front and left faces with blue facing left; one turn of the front "
    "face, F, brings it up with blue on top.\n"
    "F, B, L, R, U and D turn a face clockwise as you look at it, and F' and so on turn it "
    "back. Bs, Rs and Us turn a middle slice: Bs the way F turns, Rs the way L turns and Us "
    "the way D turns. Keys 1 to 9 turn F, Bs, B', L, Rs, R', U, Us' and D'; or drag a sticker "
    "along its face. With Step Examples on (Options menu), Show Example Solution lists the "
    "example's moves in the title bar and plays the first; the s key plays the others one by "
    "one.",

    // 4
    "Now a second edge, orange-blue, also between the front and left faces, but with orange "
    "in front. Orange belongs opposite red: at the back of the top layer. Turning the front "
    "face would bring the edge up in red's place and take the red edge down.\n"
    "Instead, turn the middle slice to carry the edge next to the face that will lift it, with "
    "its top colour not on that face but on the side beside it. "
    "In the example Us' twice (key 8 twice) carries it round to between the back and right "
    "faces: orange on the back face, which will be turned, and blue on the right face.\n"
    "Now one turn of the back face, B, lifts it into the top layer with blue on top, across "
    "from red.\n"
    "This first layer takes the most practice, because you work it out yourself; after it, "
    "the formulas do most of the work.",

    // 5
    "The third place is the bottom layer. In the example the yellow-blue edge lies at the "
    "front of the bottom layer, blue facing front. Yellow may go on either free side; here it "
    "goes on the left, and green will come on the right.\n"
    "Turn the bottom until the edge is under the side where it belongs: D' brings it under "
    "the left face. Turn that side once to lift it into the middle layer: L. Then go on as in "
    "step 4: Us moves it to the front, yellow now on the left face and blue on the front, and "
    "L' lifts it to the top with blue facing up.",

    // 6
    "Sometimes the cross is finished with its opposite pairs right, but its edges do not match "
    "the centres below them. In the example the cross has red in front, orange at the back, "
    "yellow on the left and green on the right, but the centres are yellow, green, red and "
    "orange.\n"
    "First turn the middle slice to line up the edges: Us' brings yellow over yellow and green "
    "over green. If red and orange match too, the cross is done. Here they are swapped: each "
    "sits over the other's centre.\n"
    "Swap them with half turns: Rs Rs takes the two edges down, D' D' swaps them in the bottom "
    "layer, and Rs Rs brings them back up, each over its own centre.",

    // 7
    "Now the four corners of the top layer. A corner belongs where its three colours meet: "
    "the blue-red-green corner goes between the top, front and left faces, the top corner "
    "nearest to you. Call that place P1.\n"
    "There are three cases. In the first the corner is in the bottom layer and its top colour, "
    "blue, does not face down.\n"
    "In the example the corner is at the back of the bottom layer, under the left face, with "
    "blue facing back. Turn the bottom until the corner is right below P1: D. Blue now faces "
    "left. Of the two side faces at P1, call the one that blue does not face F1: here the red "
    "front face.\n"
    "Four turns put the corner in:\n"
    "1. Turn the bottom so that the corner leaves face F1: D'. It goes back under the left "
    "face.\n"
    "2. Turn F1 so that P1 goes down into the bottom layer: F'. For a moment the red-blue "
    "edge of the cross leaves the top layer too.\n"
    "3. Turn the bottom back, so that the corner joins P1 again: D.\n"
    "4. Turn F1 back up: F. Corner and edge come up together, the corner with blue on top.\n"
    "So the whole example is D, D', F', D, F. The first D and the D' after it cancel out, of "
    "course; they are there to show the two parts.\n"
    "If blue faces the other side, F1 is the other side face and every turn goes the other "
    "way. Say it out loud as you turn: corner away, P1 down, corner back, P1 up, and you will "
    "soon do it without thinking.",

    // 8
    "In the second case the corner is in the bottom layer with its top colour facing down.\n"
    "In the example the blue-red-yellow corner lies under the back and left faces with blue "
    "facing down. It belongs between the top, front and right faces, so D D brings it right "
    "below that place, P1.\n"
    "With blue facing down the four turns of step 7 do not work, so first turn blue to the "
    "side:\n"
    "1. Turn a side face at the corner so that the corner moves along the bottom layer: F. "
    "Blue now faces left.\n"
    "2. Turn the bottom to carry the corner out of that face: D'.\n"
    "3. Turn the side face back: F'. The top layer is whole again.\n"
    "Now it is the first case. D D brings the corner below P1 again, with blue facing front; "
    "F1 is now the right face, and D', R', D, R put the corner in.",

    // 9
    "In the third case the corner is already in the top layer, but in the wrong place or "
    "twisted.\n"
    "In the example the blue-orange-yellow corner sits between the top, back and left faces, "
    "with blue facing left. It belongs between the top, back and right faces, at the back "
    "where you cannot see it.\n"
    "Take it out first:\n"
    "1. Turn a side face at the corner so that the corner goes down: B.\n"
    "2. Turn the bottom to carry it out of that face: D.\n"
    "3. Turn the side face back: B'. The top layer is whole again.\n"
    "The corner now lies under the front and left faces with blue facing down: the second "
    "case. D' brings it under the back face, and B, D', B' turn its blue to the side as in "
    "step 8.\n"
    "Then it is the first case: D brings it below its place P1, with blue facing right. F1 is "
    "the back face, and D', B', D, B put the corner in.\n"
    "The whole example is B, D, B', D', B, D', B', D, D', B', D, B. Do the same for every top "
    "corner. When all four are in, the first layer is solved: well done, the hardest part is "
    "behind you.",

    // 10
    "The top layer is solved, but the middle slice has been turned: its centres do not line "
    "up with it. In the example the front centre is green instead of red.\n"
    "Turn the middle slice until each centre matches the top layer above it: Us' here.\n"
    "From now on everything that is placed stays placed. The formulas of the next steps move "
    "pieces around for a while, but they always bring the finished layers back whole, as long "
    "as you play them to the end.",

    // 11
    "Next the four edges of the middle layer. They come up from the bottom layer, and the "
    "bottom may be mixed up as much as it likes until the last steps.\n"
    "Look for an edge in the bottom layer without white, the bottom colour. Its colour "
    "underneath tells you the face it must go next to; call that face F1. In the example the "
    "red-green edge shows red underneath, so F1 is the red front face.\n"
    "Turn the bottom until the edge lies under F1: D. Its sticker on F1 is green, the colour "
    "of the face left of F1, so the edge belongs between F1 and that left face. This formula "
    "on the face left of F1 and the bottom face puts it there:\n"
    "L D' L' D' L D' D' L' D L D L'\n"
    "A formula on two faces is easiest to follow on F1 itself, seen straight on, and that is "
    "how the diagrams under the text draw its turns, left to right and then along the second "
    "row; for short they leave out the L D before the last turn. Each grid is F1. An arrow "
    "over or under a column shows that column moving up or down; here it is the left column, "
    "turned with the left face. An arrow beside the bottom row shows the bottom row moving "
    "left or right, turned with the bottom face.\n"
    "So you need not think about clockwise at all: L moves F1's left column down and L' moves "
    "it up; D moves the bottom row to the right and D' to the left.\n"
    "While the formula runs, the top layer seems to come apart, but at the end it is whole "
    "again and the edge is in the middle layer with red on the front and green on the left.",

    // 12
    "Here is the mirrored case. In the example the red-green edge lies under the front face "
    "with green underneath, so F1 is the green left face. D' brings it under F1. Its sticker "
    "on F1 is red, the colour of the face right of F1, so the same formula is done on the face "
    "right of F1, the front, and the bottom:\n"
    "F' D F D F' D D F D' F' D' F\n"
    "The diagrams show F1, the left face, seen straight on, and again leave out the F' D' "
    "before the last turn: F' moves its right column down, F up; D moves its bottom row to the "
    "right, D' to the left.",

    // 13
    "Sometimes an edge is already in the middle layer, but in the wrong slot or flipped. In "
    "the example the red-green edge is in its slot with red on the left and green in front.\n"
    "Get it out by running one of the two formulas as if to put some other edge into that "
    "slot: the formula of step 11 with F1 the front face takes it down. It comes out under "
    "the front face with green underneath, so F1 is now the green left face: D' and the "
    "formula of step 12 put it back the right way round.",

    // 14
    "The bottom layer comes last, and its corners come first. Each corner must get into its "
    "place, between the three faces of its colours; how it is twisted does not matter yet.\n"
    "Turn the bottom until at least two corners are in their places. In the example D' does "
    "it: the two corners under the front face are then right, and the two under the back face "
    "are each in the other's place.\n"
    "This formula swaps the two bottom corners of one side face:\n"
    "L' D L D B D' B'\n"
    "The diagrams show it on that face seen straight on, here the orange back face: L' moves "
    "its right column down and L moves it up; D moves its bottom row to the right and D' to "
    "the left. A tick at the grid's right corner is a turn of the whole face in view: above "
    "the grid it turns clockwise (B), below it counter-clockwise (B').\n"
    "The formula also takes one edge of the middle layer down, the one between the back and "
    "left faces. Put it back as in step 12: D' D' brings it under the back face with orange "
    "underneath, so F1 is the back face, and the face right of it (seen from the back) is the "
    "left face:\n"
    "L' D L D L' D D L D' L' D' L\n"
    "Afterwards all four corners are in their places; two of them are still twisted, which "
    "the next step fixes.\n"
    "If the two wrong corners are not side by side but across from each other, swap any two "
    "corners of one side face (putting the middle edge back afterwards), turn the bottom "
    "until two corners are right again, and swap the two that are left.\n"
    "Check each corner before you start: a corner is in its place when its three colours "
    "match the three faces around it, whichever way its white is turned. Take your time with "
    "this step; it is the longest of all.",

    // 15
    "All bottom corners are in their places; now they are twisted until white faces down. "
    "This formula twists three corners a third of a turn counter-clockwise each, and leaves "
    "the fourth alone:\n"
    "B' D' B D' B' D' D' B D' D'\n"
    "The diagrams show it on the right face seen straight on: B' moves its right column down, "
    "B up, and D' moves its bottom row to the left. The corner it leaves alone is that face's "
    "bottom-left corner.\n"
    "First count the twists each corner needs. Look at a bottom corner on the side face where "
    "it is the bottom-right corner: if its white faces you, it needs one twist; if its white "
    "is on the other side face, two; if it faces down, none. The needs always add up to 0, 3 "
    "or 6.\n"
    "In the example the corner under the front and right faces needs one, the one under the "
    "back and left faces needs two, and the other two need none.\n"
    "Run the formula twice on the right face: the back-left corner gets its two twists, the "
    "front-right corner is left alone, and the other two get two twists each, so they now "
    "need one more. Then run it once on the left face, F' D' F D' F' D' D' F D' D', which "
    "leaves the back-left corner alone: the other three get their last twist, and every "
    "corner is done.",

    // 16
    "Only the bottom edges are left, and two formulas finish them. The first turns the middle "
    "slice between the left and right faces, Rs (key 5), and the bottom:\n"
    "Rs D' Rs' D' D' Rs D' Rs'\n"
    "The diagrams show it on the front face seen straight on: Rs moves the middle column "
    "down, Rs' moves it up, and D' moves the bottom row to the left.\n"
    "The formula keeps the edge under the front face in place and moves the other three "
    "around: the edge under the left face goes to the back, the one at the back goes to the "
    "right, and the one on the right goes to the left. The one that crosses from right to "
    "left keeps its white facing the same way; the other two are turned over on the way.\n"
    "In the example the front edge, white-red, is right. The white-yellow edge is at the back "
    "with white facing back, the white-orange edge on the left with white facing left, and "
    "the white-green edge on the right with white facing down. One run puts all three in "
    "their places with white underneath.\n"
    "The mirrored form, Rs D Rs' D D Rs D Rs', moves the three edges the other way round: "
    "left to right, right to back and back to left.",

    // 17
    "The last formula turns the left, right, back and bottom faces:\n"
    "L B R' B' R L' D R D' R'\n"
    "It keeps the edge under the left face in place and moves the other three around: the "
    "edge under the front face goes to the right, keeping its white where it was; the one on "
    "the right goes to the back and the one at the back goes to the front, and these two are "
    "turned over.\n"
    "In the example the white-green edge on the left is right. The white-yellow edge is in "
    "front with white facing down, the white-orange edge on the right with white facing right, "
    "and the white-red edge at the back with white facing back. One run finishes the cube.\n"
    "The diagrams show the same formula in its mirrored form, R' B' L B R L' D' L' D L, on the "
    "right face seen straight on, for when the edge that is right lies on the right. An arrow "
    "moves the right face's right-hand column, turned with the back face (B' down, B up), or "
    "its bottom row (D' left, D right). A tick is a turn of the whole right face: above the "
    "grid clockwise, below it counter-clockwise. A tick marked B turns the face opposite, the "
    "left face, in the direction you would see through the cube from the right.\n"
    "Which formula finishes the cube? Find the bottom edge that is already right, then look at "
    "the wrong edge whose white faces down:\n"
    "- If it must go straight across the bottom, from one side of the finished edge to the "
    "other, use the formula of step 16 or its mirrored form.\n"
    "- If it must go from a side next to the finished edge to the side across from it, use "
    "this formula, or its mirrored form.\n"
    "- If it must go the other way, from across to a side, play this formula backwards: from "
    "its last turn to its first, each turn the other way.\n",

    // 18
    "Congratulations: the cube is solved! Mix it and try again. The first solves take a while, "
    "but with practice the steps become habits and your times will fall fast.",

    // 19: the end of step 17
    "In every other case run one of the two formulas once, from any side, and look again. If "
    "none of the cases above fits yet, try the other formula or another side; soon one fits, "
    "and one more run solves the cube!",
};

// Lines of each text beyond the 14 that the 240-pixel text area holds at 17 pixels a scroll
// step: the least count whose 17 x (14 + count) pixels take the whole text as the stock system
// font lays it out (bold 16-pixel lines, word-wrapped in 283 pixels). tutorial_layout_test
// lays the texts out again and checks every count; a change of wording must update it.
constexpr std::array<std::uint8_t, kStepCount> StepLineCounts = {
    4, 0, 0, 6, 6, 0, 2, 23, 8, 15, 0, 23, 0, 0, 31, 17, 15, 34, 0};

}  // namespace quorb::tutorial
