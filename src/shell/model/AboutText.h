// The about view's text: what Stillmark does, what it changes and where, how to go back, and the
// licences. One paragraph a line; empty lines separate them.
#pragma once

#include <string>
#include <vector>

std::vector<std::wstring> AboutText();
