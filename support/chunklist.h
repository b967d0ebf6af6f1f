#pragma once

#include <deque>

// A growable list kept in blocks, so that appending never moves a record and pointers to records stay good.
template <typename Record>
using chunklist = std::deque<Record>;
