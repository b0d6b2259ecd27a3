#pragma once
// Stored settings: int, float and string values under plain keys, on SQLite at <data dir>/settings.db.
// Every write is committed at once, so a crash loses no finished write.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::Settings {

int getInt(std::string_view key, int def = 0);
float getFloat(std::string_view key, float def = 0.0f);
std::string getString(std::string_view key, std::string_view def = "");
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);
bool hasKey(std::string_view key);
void deleteKey(std::string_view key);
void deleteAll();
void save();

// Opens (or creates) the store; a corrupt file is moved aside with a logged error.
void open(const std::filesystem::path& file);
void close();
bool isOpen();

}  // namespace engine::Settings
