// How each remembered menu choice is named in the settings file, which value of
// RememberedSettings it stands for, and the menu command that chooses it. The settings file
// reads and writes the names; start-up chooses the remembered items through their commands, so
// the menu's check marks and the program's values agree as after a person's choice.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "interaction/command_ids.h"
#include "platform/types.h"
#include "state/interaction_state.h"
#include "state/remembered_settings.h"

namespace quorb {

struct SettingChoice {
  const char* name;  // as the settings file writes it
  std::int32_t value;
  platform::UINT command;
};

// One key whose value is one item of a radio group of the menu.
struct ChoiceSetting {
  const char* group;
  const char* key;
  std::int32_t RememberedSettings::*field;
  std::span<const SettingChoice> choices;
};

// One key whose value is a checked item of the menu, which its command toggles.
struct SwitchSetting {
  const char* group;
  const char* key;
  bool RememberedSettings::*field;
  platform::UINT command;
};

inline constexpr std::array<SettingChoice, 3> kTimeLimitChoices = {{
    {"2 seconds", 2000, kCommandUnder2Seconds},
    {"10 seconds", 10000, kCommandUnder10Seconds},
    {"10 minutes", 600000, kCommandUnder10Minutes},
}};

inline constexpr std::array<SettingChoice, 4> kMoveTargetChoices = {{
    {"20 moves", 20, kCommandUnder20Moves},
    {"15 moves", 15, kCommandUnder15Moves},
    {"10 moves", 10, kCommandUnder10Moves},
    {"best", 0, kCommandBestSolution},
}};

inline constexpr std::array<SettingChoice, 2> kSideStyleChoices = {{
    {"Drag", kDragSideStyle, kCommandSideStyleDrag},
    {"Arrow", kArrowSideStyle, kCommandSideStyleArrow},
}};

inline constexpr std::array<SettingChoice, 2> kTurnStyleChoices = {{
    {"Drag", kDragTurnStyle, kCommandTurnStyleDrag},
    {"2-Axis", kTwoAxisTurnStyle, kCommandTurnStyleTwoAxis},
}};

inline constexpr std::array<SettingChoice, 4> kTurnSpeedChoices = {{
    {"Slow", kSlowTurnFrames, kCommandTurnSpeedSlow},
    {"Normal", kNormalTurnFrames, kCommandTurnSpeedNormal},
    {"Fast", kFastTurnFrames, kCommandTurnSpeedFast},
    {"Instant", kInstantTurnFrames, kCommandTurnSpeedInstant},
}};

inline constexpr const char* kSolveGroup = "Solve";
inline constexpr const char* kOptionsGroup = "Options";

inline constexpr std::array<ChoiceSetting, 5> kChoiceSettings = {{
    {kSolveGroup, "TimeLimit", &RememberedSettings::timeLimitMs, kTimeLimitChoices},
    {kSolveGroup, "MoveTarget", &RememberedSettings::targetLength, kMoveTargetChoices},
    {kOptionsGroup, "RotateSideStyle", &RememberedSettings::sideStyle, kSideStyleChoices},
    {kOptionsGroup, "TurnStyle", &RememberedSettings::turnStyle, kTurnStyleChoices},
    {kOptionsGroup, "TurnSpeed", &RememberedSettings::turnFrames, kTurnSpeedChoices},
}};

inline constexpr std::array<SwitchSetting, 3> kSwitchSettings = {{
    {kSolveGroup, "ExactClassicSearch", &RememberedSettings::classicSearch,
     kCommandExactClassicSearch},
    {kOptionsGroup, "DisplayAxis", &RememberedSettings::showAxis, kCommandDisplayAxis},
    {kOptionsGroup, "StepExamples", &RememberedSettings::stepExamples, kCommandStepExamples},
}};

// The choice of `setting` whose value is `value`; null for a value no item has.
inline const SettingChoice* ChoiceOfValue(const ChoiceSetting& setting, std::int32_t value) {
  for (const SettingChoice& choice : setting.choices) {
    if (choice.value == value) return &choice;
  }
  return nullptr;
}

}  // namespace quorb
