/*
 * Feeds JSON text to Json::readInto and checks which members of plain records change. Each record
 * has a readJson overload that names its fields, and the one for GameList also leads to the Game
 * overload for every array element. Members start with recognisable defaults, so a test can tell a
 * field that was skipped from one that was read. Text that parses counts as success even when
 * nothing in it fits the record; text that does not parse returns false.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Json.h"

using namespace engine;

namespace {
struct Game {
  std::string game_name;
  std::string google_link;
  std::string logo_landscape = "none";
};
void readJson(const nlohmann::json& j, Game& g) {
  Json::field(j, "game_name", g.game_name);
  Json::field(j, "google_link", g.google_link);
  Json::field(j, "logo_landscape", g.logo_landscape);
}
struct GameList {
  std::string response = "unset";
  std::vector<Game> games;
};
void readJson(const nlohmann::json& j, GameList& l) {
  Json::field(j, "response", l.response);
  Json::field(j, "games", l.games);
}
// No default is zero, false or empty, so a field wrongly reset shows up as a change.
struct Numbers {
  int count = 7;
  std::uint8_t small = 3;
  float ratio = 0.5f;
  bool flag = true;
  std::vector<int> list = {1};
};
void readJson(const nlohmann::json& j, Numbers& n) {
  Json::field(j, "count", n.count);
  Json::field(j, "small", n.small);
  Json::field(j, "ratio", n.ratio);
  Json::field(j, "flag", n.flag);
  Json::field(j, "list", n.list);
}
}  // namespace

TEST(Json, FillsRecordsByFieldNameKeepingDefaultsForMissingFields) {
  GameList list;
  ASSERT_TRUE(Json::readInto(R"({"response":"ok","extra":{"a":1},"games":[
      {"game_name":"First","google_link":"https://a","huwaie_link":"x"},
      {"game_name":"Second","logo_landscape":"https://img"}, 5, "not a record"]})",
                             list));
  EXPECT_EQ(list.response, "ok");
  ASSERT_EQ(list.games.size(), 4u);
  EXPECT_EQ(list.games[0].game_name, "First");
  EXPECT_EQ(list.games[0].google_link, "https://a");
  EXPECT_EQ(list.games[0].logo_landscape, "none");
  EXPECT_EQ(list.games[1].logo_landscape, "https://img");
  EXPECT_EQ(list.games[2].game_name, "");  // an element of the wrong type stays a default record

  GameList empty;
  ASSERT_TRUE(Json::readInto(R"({"games":[]})", empty));
  EXPECT_TRUE(empty.games.empty());
  EXPECT_EQ(empty.response, "unset");
}

TEST(Json, WrongTypesAndOutOfRangeValuesAreIgnored) {
  struct Case {
    const char* text;
    int count;
    int small;
    float ratio;
    bool flag;
    std::vector<int> list;
  };
  // A number must fit its member: 200 fits the 8-bit small, while 256 and -1 leave it at 3. An
  // array replaces the whole list, and a bad element becomes 0, so [1,"a",3] gives {1, 0, 3} and
  // not {1, 3}.
  const Case cases[] = {
      {R"({"count":12,"small":200,"ratio":2,"flag":false,"list":[4,5]})", 12, 200, 2.0f, false, {4, 5}},
      {R"({"count":"12","small":-1,"ratio":"x","flag":1,"list":{}})", 7, 3, 0.5f, true, {1}},
      {R"({"count":1.5,"small":256,"ratio":1e300,"flag":null,"list":"1,2"})", 7, 3, 0.5f, true, {1}},
      {R"({"count":4294967296,"small":18446744073709551615,"list":[1,"a",3]})", 7, 3, 0.5f, true, {1, 0, 3}},
      {R"([1,2,3])", 7, 3, 0.5f, true, {1}},
      {R"("text")", 7, 3, 0.5f, true, {1}},
  };
  for (const Case& c : cases) {
    // A fresh record per row keeps values read by an earlier row from hiding a failure.
    Numbers n;
    ASSERT_TRUE(Json::readInto(c.text, n)) << c.text;
    EXPECT_EQ(n.count, c.count) << c.text;
    EXPECT_EQ(n.small, c.small) << c.text;
    EXPECT_FLOAT_EQ(n.ratio, c.ratio) << c.text;
    EXPECT_EQ(n.flag, c.flag) << c.text;
    EXPECT_EQ(n.list, c.list) << c.text;
  }
}

TEST(Json, MalformedTextLeavesTheRecordAlone) {
  LogCapture log;
  for (const char* text : {"", "{", R"({"response":)", "{'a':1}", "NaN", R"({"a":1} trailing)"}) {
    GameList list;
    EXPECT_FALSE(Json::readInto(text, list)) << text;
    EXPECT_EQ(list.response, "unset");
  }
  // One message for each of the six texts above; adding a text changes this number.
  EXPECT_EQ(log.count("Json: malformed"), 6);
}
