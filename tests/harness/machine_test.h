#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/variant.h"
#include "tests/harness/test_machine.h"

// The fixture of most tests: change `machine_config` if need be, then call power_on() or run_guest().
class machine_test : public testing::Test, public test_machine {};
