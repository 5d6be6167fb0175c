// The walks over an expression tree, written once for the real and the
// complex node: building, copying, releasing, listing and evaluating.
#pragma once

#include "tree_building.hpp"
#include "tree_evaluation.hpp"
#include "tree_structure.hpp"
#include "variable_slots.hpp"
