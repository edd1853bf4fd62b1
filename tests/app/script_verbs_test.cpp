// The script verbs' table against the README's table of script lines: the same verbs, each with
// the same forms, so that what a person reads there is what a refused line's usage says.
#include "script_verbs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorb::script {
namespace {

using Forms = std::vector<std::string>;

// Each verb's forms as the README's table gives them, in its order: the first cell of each row
// is a code span, the verb then its arguments, with "\|" standing for "|".
std::map<std::string, Forms> ReadmeForms() {
  std::ifstream file(QUORB_SOURCE_DIR "/README.md");
  EXPECT_TRUE(file) << "cannot read " << QUORB_SOURCE_DIR "/README.md";
  std::map<std::string, Forms> forms;
  std::string row;
  while (std::getline(file, row) && row != "| line | what it does |") {
  }
  while (std::getline(file, row) && row.starts_with("|")) {
    if (row.starts_with("|---")) continue;
    const std::size_t open = row.find('`');
    const std::size_t close = row.find('`', open + 1);
    if (open == std::string::npos || close == std::string::npos) {
      ADD_FAILURE() << "a row without a code span: " << row;
      continue;
    }
    std::string line;
    const std::string cell = row.substr(open + 1, close - open - 1);
    for (std::size_t at = 0; at < cell.size(); ++at) {
      if (cell.compare(at, 2, "\\|") == 0) ++at;
      line.push_back(cell[at]);
    }
    const std::size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    forms[verb].push_back(blank == std::string::npos ? "" : line.substr(blank + 1));
  }
  return forms;
}

TEST(ScriptVerbs, TheReadmeGivesEachVerbTheFormsOfItsUsage) {
  const std::map<std::string, Forms> readme = ReadmeForms();
  ASSERT_FALSE(readme.empty()) << "no table of script lines in the README";
  for (const Verb& verb : Verbs()) {
    const std::string name(verb.name);
    const Forms forms(verb.forms.begin(), verb.forms.end());
    const auto listed = readme.find(name);
    if (listed == readme.end()) {
      ADD_FAILURE() << "the README lists no " << name << " line; its usage is " << Usage(verb);
      continue;
    }
    EXPECT_EQ(listed->second, forms) << name << ": the usage is " << Usage(verb);
  }
}

TEST(ScriptVerbs, TheReadmeListsNoVerbThatTheParserLacks) {
  for (const auto& [verb, forms] : ReadmeForms()) {
    EXPECT_NE(FindVerb(verb), nullptr) << verb << " " << forms.front();
  }
}

TEST(ScriptVerbs, EachVerbIsNamedOnce) {
  std::set<std::string_view> names;
  for (const Verb& verb : Verbs()) {
    EXPECT_TRUE(names.insert(verb.name).second) << verb.name;
    EXPECT_EQ(FindVerb(verb.name), &verb);
  }
}

}  // namespace
}  // namespace quorb::script
