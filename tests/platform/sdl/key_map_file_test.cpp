// The key map file: what a good file maps, which line a bad one names, and
// that a mapped key steers in place of its own character.
#include "platform/sdl/key_map_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sdl/keyboard_input.h"

namespace platform {
namespace {

TEST(KeyMapFile, AGoodFileMapsEachKeyToItsPlayersSteering) {
    KeyMap map;
    std::string why;
    // The text packs the accepted spellings together: a byte order mark, a comment, a line ended
    // by a lone CR, an empty line, a leading space, a CRLF ending, = with and without spaces, and
    // key names in either case. player1.left stands twice, as an action may have several keys.
    ASSERT_TRUE(parseKeyMap("\xEF\xBB\xBF# cheap keyboard\r\r player1.left = q\r\nplayer1.right=E\n"
                            "player2.left = Left Shift\nplayer2.right = keypad 3\nplayer1.left = Z\n",
                            map, why))
        << why;
    // Player 1's turns are the characters a and d with scan code 0, player 2's are code 0 with
    // scan code 75 or 77; so Q must come out as 'a', not 'q'.
    const struct {
        SDL_Scancode key;
        int code;
        int scanCode;
    } expected[] = {
        {SDL_SCANCODE_Q, 'a', 0},  {SDL_SCANCODE_E, 'd', 0},    {SDL_SCANCODE_LSHIFT, 0, 75},
        {SDL_SCANCODE_KP_3, 0, 77}, {SDL_SCANCODE_Z, 'a', 0},
    };
    ASSERT_EQ(map.entries.size(), std::size(expected));
    for (const auto& e : expected) {
        const auto stroke = map.find(e.key);
        ASSERT_TRUE(stroke) << SDL_GetScancodeName(e.key);
        EXPECT_EQ(stroke->code, e.code) << SDL_GetScancodeName(e.key);
        EXPECT_EQ(stroke->scanCode, e.scanCode) << SDL_GetScancodeName(e.key);
    }
    EXPECT_FALSE(map.find(SDL_SCANCODE_A));
}

TEST(KeyMapFile, ABadLineIsNamedAndNothingIsMapped) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"player1.left = Q\nplayer1.left Q\n", "line 2: expected ACTION = KEY"},
        {"\n\nplayer3.left = Q\n", "line 3: unknown action 'player3.left'"},
        {"player1.left = Qwerty\n", "line 1: unknown key 'Qwerty'"},
        {"player1.left =\n", "line 1: unknown key ''"},
        {"player1.left = Q\n# both\nplayer2.right = q\n", "line 3: key 'q' is mapped twice"},
        {std::string("# x\rplayer1.left = Q\0W\n", 23), "line 2: a NUL byte"},
    };
    for (const auto& c : cases) {
        // One entry to begin with, so that a failed parse that empties the map or adds to it shows
        // in the size.
        KeyMap map{{{SDL_SCANCODE_X, {}}}};
        std::string why;
        EXPECT_FALSE(parseKeyMap(c.text, map, why)) << c.text;
        // rfind from position 0 matches only at the very start, so the message may go on after the
        // expected words.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(map.entries.size(), 1u) << "a bad file changed the map: " << c.text;
    }
}

TEST(KeyMapFile, NoFileMapsNothingAndTheFolderFollowsXdg) {
    EXPECT_TRUE(loadKeyMap("/nonexistent/keys.conf").entries.empty());
    const std::filesystem::path folder = ::testing::TempDir() + "key_map_xdg";
    std::filesystem::create_directories(folder / "zoltbikes");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is loaded below.
    std::ofstream(folder / "zoltbikes/keys.conf") << "player2.left = J\n";
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(keyMapPath(), (folder / "zoltbikes/keys.conf").string());
    EXPECT_TRUE(loadKeyMap(keyMapPath()).find(SDL_SCANCODE_J));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(keyMapPath(), "/home/someone/.config/zoltbikes/keys.conf");
    ::unsetenv("HOME");  // the password database's home folder, not the root
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(keyMapPath(), std::string(user->pw_dir) + "/.config/zoltbikes/keys.conf");
    std::filesystem::remove_all(folder);
}

TEST(KeyMapFile, AMappedKeySteersInPlaceOfItsCharacterAndRepeats) {
    std::vector<Keystroke> strokes;
    KeyboardInput input([&](Keystroke k) { strokes.push_back(k); });
    KeyMap map;
    std::string why;
    ASSERT_TRUE(parseKeyMap("player2.left = Q\n", map, why));
    input.remap(map);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_Q;
    event.key.keysym.sym = SDLK_q;
    input.handle(event, 0);
    // SDL_Event is a union, so the key press is cleared before the text member is filled.
    event = {};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "q");
    input.handle(event, 0);
    // The key went down at time 0, so its first repeat falls due exactly at the delay.
    input.repeatsDue(Typematic::delay);
    ASSERT_EQ(strokes.size(), 2u);  // the press and its first repeat, no "q"
    for (const Keystroke k : strokes) {
        EXPECT_EQ(k.code, 0);
        EXPECT_EQ(k.scanCode, 75);
    }
}

}  // namespace
}  // namespace platform
