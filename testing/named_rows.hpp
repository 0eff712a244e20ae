#pragma once
// Rows of a parameterised test's table carry their own name (a `label` or a `name` member).
// It names each test and stands for the row in failure output, instead of the row's bytes:
//
//   using testing::PrintTo;  // in the test file's namespace: rows print as their name
//   INSTANTIATE_TEST_SUITE_P(Host, Suite, ::testing::ValuesIn(kRows), testing::row_name);

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace ravelin::testing {

template <typename Row>
concept LabelledRow = requires(const Row& row) {
    std::string_view(row.label);
};
template <typename Row>
concept NamedRow = LabelledRow<Row> || requires(const Row& row) {
    std::string_view(row.name);
};

template <NamedRow Row>
std::string_view row_label(const Row& row) {
    if constexpr (LabelledRow<Row>)
        return std::string_view(row.label);
    else
        return std::string_view(row.name);
}

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
    *os << row_label(row);
}

// Names a test after its row.
inline constexpr auto row_name = []<NamedRow Row>(const ::testing::TestParamInfo<Row>& info) {
    return std::string(row_label(info.param));
};

}  // namespace ravelin::testing
