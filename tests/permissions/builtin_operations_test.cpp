#include "permissions/builtin_operations.hpp"

#include <gtest/gtest.h>

namespace velmorant::permissions {
namespace {

const AppIdentity IDENTITY{"Velmorant", "0.3.0", "net.orvek.quenda"};

TEST(BuiltinOperations, AppGroupAnswersItsIdentity) {
    EXPECT_EQ(answer_builtin_operation("app", "version", IDENTITY),
              shell::Answer::success("0.3.0"));
    EXPECT_EQ(answer_builtin_operation("app", "name", IDENTITY),
              shell::Answer::success("Velmorant"));
    EXPECT_EQ(answer_builtin_operation("app", "identifier", IDENTITY),
              shell::Answer::success("net.orvek.quenda"));
    EXPECT_EQ(answer_builtin_operation("app", "shell_version", IDENTITY),
              shell::Answer::success("1.0.0"));
}

TEST(BuiltinOperations, EveryOtherOperationIsNotAvailable) {
    EXPECT_EQ(
        answer_builtin_operation("window", "title", IDENTITY),
        shell::Answer::fail("Opération « plugin:window|title » non disponible dans ce shell."));
    EXPECT_EQ(
        answer_builtin_operation("app", "bundle_type", IDENTITY),
        shell::Answer::fail("Opération « plugin:app|bundle_type » non disponible dans ce shell."));
    EXPECT_EQ(answer_builtin_operation("__channel__", "fetch", IDENTITY),
              shell::Answer::fail("Aucune donnée à récupérer sur ce canal."));
}

}  // namespace
}  // namespace velmorant::permissions
