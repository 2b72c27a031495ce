// Each enumeration field is written by its own names: the level set-up's "BossLevel" (2)
// is not the level list's "Boss" (1), and each file kind refuses the other's name.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "foundation/LevelProgressData.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/data/ObjectJson.h"
#include "platform/data/SceneLoader.h"

using ::testing::HasSubstr;

namespace {

// Builds a scene file with one SetupLevel component and returns the validator's messages; an empty
// result means the file was accepted. The argument is pasted as raw JSON right after the "type"
// member, so it must be comma-separated members without a trailing comma.
std::vector<std::string> Validate(const std::string& setupFields) {
  // The process id keeps test processes running side by side from overwriting each other's file.
  auto path = std::filesystem::temp_directory_path() / ("tr_enum_names_" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the validator opens the file.
  std::ofstream(path) << R"({"objects": [{"name": "Level", "components": [{"type": "SetupLevel", )" << setupFields
                      << "}]}]}";
  std::vector<std::string> errors;
  engine::ValidateSceneFile(path.string(), errors);
  std::filesystem::remove(path);
  return errors;
}

TEST(EnumNamesInFiles, SetupLevelTakesItsOwnLevelTypeNames) {
  EXPECT_THAT(Validate(R"("levelType": "BossLevel", "typeMap": "Magma")"), ::testing::IsEmpty());
  EXPECT_THAT(Validate(R"("levelType": 2, "typeMap": 2)"), ::testing::IsEmpty());
  auto errors = Validate(R"("levelType": "Boss")");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("object 'Level': component SetupLevel: field 'levelType': unknown name \"Boss\" "
                                   "(allowed: CoinLevel, RescueLevel, BossLevel)"));

  engine::Engine e;
  engine::Scene scene(e, "t", -1);
  // The other direction: a component's enum fields are dumped as names, not numbers, and with the
  // same spelling the validator accepts.
  auto* setup = scene.CreateObject("Level")->AddComponent<SetupLevel>();
  setup->levelType = SetupLevel::LevelType::BossLevel;
  setup->typeMap = TypeMap::Ice;
  nlohmann::json dump = engine::ComponentToJson(setup);
  EXPECT_EQ(dump["levelType"], "BossLevel");
  EXPECT_EQ(dump["typeMap"], "Ice");
}

TEST(EnumNamesInFiles, LevelListTakesItsOwnLevelTypeNames) {
  LevelProgressData d;
  std::string error;
  ASSERT_TRUE(d.FromJson(R"({"levels": [{"scene": "A", "levelType": "Boss"}, {"scene": "B", "levelType": 1},
                                       {"scene": "C", "levelType": "Bonus"}, {"scene": "D", "levelType": 0}]})",
                         error))
      << error;
  EXPECT_EQ(d.levels[0].levelType, LevelProgressData::LevelType::Boss);
  EXPECT_EQ(d.levels[1].levelType, LevelProgressData::LevelType::Boss);
  EXPECT_EQ(d.levels[2].levelType, LevelProgressData::LevelType::Bonus);
  EXPECT_EQ(d.levels[3].levelType, LevelProgressData::LevelType::Rescue);
  // The object still holds the four levels read above, so the final check for an empty list shows
  // that stale entries do not survive failed reads.
  EXPECT_FALSE(d.FromJson(R"({"levels": [{"scene": "A", "levelType": "BossLevel"}]})", error));
  EXPECT_EQ(error, "levels[0]: unknown levelType \"BossLevel\" (allowed: Rescue, Boss, Coin, Bonus)");
  // Numbers are checked too: 0 and 1 passed above, while 4 is refused with the index of the entry
  // at fault.
  EXPECT_FALSE(d.FromJson(R"({"levels": [{"scene": "A", "levelType": 4}]})", error));
  EXPECT_THAT(error, HasSubstr("levels[0]: bad value for 'levelType': 4"));
  EXPECT_TRUE(d.levels.empty());
}

}  // namespace
