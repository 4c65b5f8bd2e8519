/*
 * Checks the command parser against a table of texts: the command it recognizes, the numbers it
 * reads and the sign it reports. Each case starts from a number list of {99} and a sign of -1, so
 * every expectation also shows that the parser overwrites both outputs on every input, unknown
 * ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/game_commands.h"

using game::GameCommandId;

namespace {

// The sign is 0 without a prefix, 1 after '+' and 2 after '-'. Numbers beyond the int32 range are
// clamped to its ends, as the 99999999999 cases show. An unknown command leaves the list empty but
// keeps any sign already read, as "++ATTR1" and "+" show.
TEST(GameCommandParse, SignKeywordAndNumbersAsWritten) {
  const struct {
    const char* text;
    GameCommandId id;
    std::vector<std::int32_t> numbers;
    int sign;
  } cases[] = {
      {"ATTR12", game::kAttrCommand, {12}, 0},
      {"+ITEM3_5", game::kItemCommand, {3, 5}, 1},
      {"-MONEY50", game::kMoneyCommand, {50}, 2},
      {"AUTOPTX", game::kAutoptCommand, {0}, 0},
      {"AUTOPT7", game::kAutoptCommand, {7}, 0},
      {"ITEM3", game::kItemCommand, {3, 0}, 0},       // a missing second number is 0
      {"ITEM_5", game::kItemCommand, {0, 5}, 0},
      {"ITEM3_5_7", game::kItemCommand, {3, 5}, 0},   // the last number is read up to its end
      {"ATTR_5", game::kAttrCommand, {0}, 0},         // the first number follows the keyword
      {"ATTR3_5", game::kAttrCommand, {3}, 0},
      {"ATTR 12", game::kAttrCommand, {12}, 0},       // leading blanks are allowed
      {"ATTR-4", game::kAttrCommand, {-4}, 0},
      {"FLAG101", game::kFlagCommand, {101}, 0},
      {"SHOPPING", game::kShopCommand, {0}, 0},
      {"REST", game::kRestCommand, {0}, 0},
      {"FIGHT3", game::kFightCommand, {3}, 0},
      {"GAME2", game::kGameCommand, {2}, 0},
      {"ATTR99999999999", game::kAttrCommand, {2147483647}, 0},
      {"-ITEM-99999999999_99999999999", game::kItemCommand, {-2147483647 - 1, 2147483647}, 2},
      {"XATTR1", game::kUnknownCommand, {}, 0},
      {"++ATTR1", game::kUnknownCommand, {}, 1},
      {"attr1", game::kUnknownCommand, {}, 0},  // the parser takes upper-cased text
      {"+", game::kUnknownCommand, {}, 1},
      {"", game::kUnknownCommand, {}, 0},
  };
  for (const auto& c : cases) {
    // These starting values cannot pass any case, so each case passes only if the parser writes
    // both outputs itself.
    std::vector<std::int32_t> numbers = {99};
    int sign = -1;
    EXPECT_EQ(game::ParseGameCommand(c.text, numbers, sign), c.id) << c.text;
    EXPECT_EQ(numbers, c.numbers) << c.text;
    EXPECT_EQ(sign, c.sign) << c.text;
  }
}

}  // namespace
