#pragma once

#include <cstddef>
#include <string>

namespace tablewright::bench {

/// A CREATE TABLE file of `tables` tables, the same text for the same count: 3 to 12 columns
/// of mixed types each, some NOT NULL, with line and block comments, about 250 bytes a table.
/// Table number n (from 1) is named `table_name(n)`.
std::string large_schema(std::size_t tables);

/// The name of table number `number` of `large_schema`.
std::string table_name(std::size_t number);

}  // namespace tablewright::bench
