#pragma once

#include <string>
#include <vector>

// Reads the dynamic symbol table of an ELF64 shared object from its file, without loading it.
// The launcher uses it to learn which model-interface functions the application library needs,
// so that a project's model library lacking one is named as the culprit.
//
// Names of the undefined dynamic symbols of the object at path that start with prefix, in table
// order. False with error set when the file cannot be read or is no ELF64 object.
bool UndefinedDynamicSymbols(const std::string& path, const std::string& prefix,
    std::vector<std::string>& names, std::string& error);
