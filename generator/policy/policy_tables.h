#pragma once

#include <string>

#include "generator/policy/password_policy.h"
#include "generator/engine/string_request.h"

namespace tarvolin {

// What the positions of a password draw. A position takes a uniformly chosen
// entry of its table: one entry per alphabet member whose case-shaped image
// the position allows, holding that image. So a letter onto which a case
// mode folds two members appears twice, and the table is exactly the law of
// "draw one of the 92, shape it, redraw in place while not allowed".
struct PolicyTables {
    std::string first;  // the first position
    std::string later;  // every other position
    ClassSet required;  // classes the whole password must hold
};

// The modes must be valid (CheckSettings); tables may come out empty.
PolicyTables BuildTables(const PasswordPolicy& policy);

// The policy as the sampler's request: its tables, and a requirement for
// each required class with its count. The modes must be valid.
StringRequest PolicyRequest(const PasswordPolicy& policy);

// The classes that occur in a table.
ClassSet ClassesIn(const std::string& table);

}  // namespace tarvolin
