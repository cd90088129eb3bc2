/*
 * Swaps the host call table for wrappers that consult the one living HostCallFaults. Each wrapper
 * passes its name and paths to fault_for, which notes the call and returns an errno, or 0 to let
 * the standard call run. g_faults links the static wrappers to the object, whose destructor
 * restores the table.
 */
#include "support/host_call_faults.h"

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "platform/dosfs/host_calls.h"

namespace tb::test {

namespace {

HostCallFaults* g_faults = nullptr;

// The leading space marks where a path begins: /a and /b join to " /a /b", in which fault_for
// looks for a space plus the prefix. Null pointers and other argument types add nothing.
template <typename T>
std::string path_of(T arg) {
  if constexpr (std::is_same_v<T, const char*>)
    return arg ? std::string(" ") + arg : std::string();
  else
    return {};
}

// One call of the table, noted and failed where the test asks, else the
// host's own: Name is its name, Member its slot in the table.
template <const char* Name, auto Member, typename Call>
struct Faulting;
template <const char* Name, auto Member, typename R, typename... Args>
struct Faulting<Name, Member, R (*)(Args...)> {
  static R call(Args... args) {
    if (g_faults) {
      std::string paths;
      ((paths += path_of(args)), ...);
      if (int err = g_faults->fault_for(Name, paths)) {
        // A close that fails has let go of its descriptor all the same.
        if (std::string_view(Name) == "close" || std::string_view(Name) == "closedir")
          (standard_host_calls().*Member)(args...);
        // Set after the real close, which may change errno itself.
        errno = err;
        if constexpr (std::is_pointer_v<R>)
          return nullptr;
        else
          return R(-1);
      }
    }
    return (standard_host_calls().*Member)(args...);
  }
};

// A string literal cannot be a template argument, so each name gets an array.
#define TB_CALL_NAME(name) constexpr char k_##name[] = #name;
TB_HOST_CALLS(TB_CALL_NAME)
#undef TB_CALL_NAME

HostCalls faulting_calls() {
  HostCalls calls = standard_host_calls();
#define TB_FAULTING(name) \
  calls.name = Faulting<k_##name, &HostCalls::name, decltype(HostCalls::name)>::call;
  TB_HOST_CALLS(TB_FAULTING)
#undef TB_FAULTING
  return calls;
}

}  // namespace

HostCallFaults::HostCallFaults() {
  if (g_faults) throw std::logic_error("one HostCallFaults at a time");
  g_faults = this;
  host_calls() = faulting_calls();
}

HostCallFaults::~HostCallFaults() {
  host_calls() = standard_host_calls();
  g_faults = nullptr;
}

void HostCallFaults::fail(const std::string& call, int err, const std::string& under) {
  failing_.push_back({call, err, under});
}

void HostCallFaults::fail_at(size_t index, int err) {
  // counted_ survives clear(): after 5 calls, fail_at(2) stores 7, the third call from now.
  fail_index_ = counted_ + index;
  fail_index_errno_ = err;
}

int HostCallFaults::fault_for(const char* call, const std::string& paths) {
  calls_.emplace_back(call);
  with_paths_.push_back(call + paths);
  const size_t index = counted_++;
  // The index goes before the rules of fail(); among those, the first match added decides.
  if (index == fail_index_) return fail_index_errno_;
  for (const Failing& f : failing_)
    if (f.call == call && (f.under.empty() || paths.find(" " + f.under) != std::string::npos))
      return f.err;
  return 0;
}

}  // namespace tb::test
