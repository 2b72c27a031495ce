// Deployment values: service addresses, ad unit ids and keys, in one compiled-in table.
// Every entry can be replaced by an environment variable of its own (tests, a staging
// build). Secret entries are never written to the log: Describe() shows them as "(set)".
#pragma once
#include <string>
#include <vector>

namespace services {

struct DeploymentEntry {
  const char* name;         // the table's key
  const char* environment;  // the variable that overrides it
  const char* builtIn;      // the compiled-in value
  bool secret;
};

/// The table, in a fixed order.
const std::vector<DeploymentEntry>& DeploymentTable();
/// The value in force: the environment variable when it is set (even to ""), else the
/// compiled-in value. Unknown names give "".
std::string Deployment(const std::string& name);
/// One line per entry, "name=value" with secrets masked (the version report).
std::string DescribeDeployment();

}  // namespace services
