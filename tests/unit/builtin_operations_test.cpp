/*
 * Checks answer_builtin_operation, which answers a group and an operation name. The "app" group
 * returns fixed identity strings. Every other pair fails with a French message that names it as
 * "plugin:group|operation". "__channel__" with "fetch" has its own failure text.
 */
#include "builtin_operations.hpp"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(BuiltinOperations, AppGroupAnswersItsIdentity) {
    EXPECT_EQ(answer_builtin_operation("app", "version"), shell::Answer::success("0.3.0"));
    EXPECT_EQ(answer_builtin_operation("app", "name"), shell::Answer::success("Velmorant"));
    EXPECT_EQ(answer_builtin_operation("app", "identifier"),
              shell::Answer::success("net.orvek.quenda"));
    EXPECT_EQ(answer_builtin_operation("app", "shell_version"), shell::Answer::success("1.0.0"));
}

// An unknown operation inside the known "app" group fails in the same way as an unknown group.
TEST(BuiltinOperations, EveryOtherOperationIsNotAvailable) {
    EXPECT_EQ(
        answer_builtin_operation("window", "title"),
        shell::Answer::fail("Opération « plugin:window|title » non disponible dans ce shell."));
    EXPECT_EQ(
        answer_builtin_operation("app", "bundle_type"),
        shell::Answer::fail("Opération « plugin:app|bundle_type » non disponible dans ce shell."));
    EXPECT_EQ(answer_builtin_operation("__channel__", "fetch"),
              shell::Answer::fail("Aucune donnée à récupérer sur ce canal."));
}

}  // namespace
}  // namespace velmorant
