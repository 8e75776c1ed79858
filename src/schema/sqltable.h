#pragma once

#include <string>

namespace tablewright {

/// One column definition as the column reader hands it back.
struct sqltable {
  std::string name;  ///< the name as written in the file, in its own case
  std::string type;  ///< "CHAR", "BIT", "DECIMAL", "INTEGER", "FLOAT" or "VARCHAR"
  int null = 0;      ///< 1 when the column is declared NOT NULL
};

}  // namespace tablewright
