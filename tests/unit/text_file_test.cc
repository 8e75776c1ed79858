#include "platform/text_file.h"

#include <gtest/gtest.h>

TEST(TextReader, Placeholder) {}
