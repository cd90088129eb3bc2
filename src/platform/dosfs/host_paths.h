#pragma once
// Host paths put together and taken apart.
#include <string>

namespace tb {

// dir and name with one "/" between them.
std::string join_host(const std::string& dir, const std::string& name);

// The last part of a host path: the name of the file or folder it leads to.
std::string file_name_of(const std::string& host_path);

// The folder a host path is in: "." for a bare name, "/" for one in the root.
std::string parent_of(const std::string& host_path);

// The path with every link and "." or ".." resolved; "" with errno set when
// it does not exist.
std::string real_path_of(const std::string& path);

}  // namespace tb
