#pragma once
// The FAT mount of the tests lives in testing/ (its server ends with the test, so no mount is
// left behind); kept here for the tests that include it by this name.

#include "testing/fat_mount.hpp"
