#include <gtest/gtest.h>

#include <optional>

#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/flow/game_services.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"

namespace {

TEST(GameObject, BuildsTheResourceAndTheDatabaseAndPublishesItself) {
  testing_support::TempFolder folder(true);
  formats::RiZiriContent content;
  content.startSets = {{250, {{8, 3, 2}}}, {999, {}}};
  formats::ResItemRecord herb;
  herb.values = {3, 8};
  content.items = {herb};
  folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
  folder.write("resource/msoul.res", formats::ResWriter().texts({"face", "", "hello"}).build());

  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  EXPECT_EQ(game::g_gameMain, &*gameMain);
  ASSERT_NE(gameMain->msoulResource.get(), nullptr);
  EXPECT_EQ(game::PublishedMsoulResource(), gameMain->msoulResource.get());
  EXPECT_STREQ(game::GetMsoulText(2), "hello");
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 250);  // start set 0
  EXPECT_NE(game::g_gameDataBase.FindItemDef(8, 3), nullptr);

  gameMain.reset();
  EXPECT_EQ(game::g_gameMain, nullptr);
  EXPECT_EQ(game::PublishedMsoulResource(), nullptr);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 0);
  EXPECT_TRUE(game::g_gameDataBase.party.categories[0].empty());
}

}  // namespace
