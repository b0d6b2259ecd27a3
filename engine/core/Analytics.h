#pragma once
// The analytics log: <data dir>/analytics.jsonl, one JSON object a line.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Analytics {

void logEvent(std::string_view name);
// Events logged in this process, oldest first.
const std::vector<std::string>& events();
bool has(std::string_view name);
void clearMemory();
void open(const std::filesystem::path& file);
void close();

}  // namespace engine::Analytics
