/*
 * Checks that a type's name is cut correctly out of a compiler's function signature, using fixed
 * strings for several spellings and then the compiler in use.
 */
#include "ecs/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Game {
struct Enemy {};
template <class A, class B> struct Pair {};
} // namespace Game

namespace {

// The signatures as each compiler spells them, with template brackets and the trailing aliases GCC adds.
TEST(TypeNames, ReadFromEitherCompilersSignature) {
    const struct {
        const char* signature;
        const char* name;
    } cases[] = {
        {"std::string Ecs::TypeName() [with T = Game::Enemy; std::string = std::__cxx11::basic_string<char>]",
         "Game::Enemy"},
        {"std::string Ecs::TypeName() [T = Game::Enemy]", "Game::Enemy"},
        {"std::string Ecs::TypeName() [T = Game::Pair<int, std::map<int, int>>]",
         "Game::Pair<int, std::map<int, int>>"},
        {"std::string Ecs::TypeName() [with T = Game::Pair<int, void (*)(int; char)>; std::string = x]",
         "Game::Pair<int, void (*)(int; char)>"},
    };
    // In the last case the semicolon inside the parentheses belongs to the type, while the one
    // after the closing angle bracket ends it.
    for (const auto& c : cases)
        EXPECT_EQ(Ecs::TypeNameFromSignature(c.signature), c.name) << c.signature;
}

TEST(TypeNames, NameTheTypeWithItsNamespaces) {
    EXPECT_EQ(Ecs::TypeName<Game::Enemy>(), "Game::Enemy");
    // Shortening drops the namespace of the outer type only; the template argument keeps its own.
    EXPECT_EQ(Ecs::ShortTypeName(Ecs::TypeName<Game::Pair<Game::Enemy, int>>()), "Pair<Game::Enemy, int>");
}

} // namespace
