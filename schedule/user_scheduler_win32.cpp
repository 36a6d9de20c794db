// The Task Scheduler through its COM interface: tasks in the root folder, registered for the
// logged-on user with its interactive token, so that no password is stored.
#include <windows.h>

#include <oleauto.h>
#include <taskschd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "list_engine/wide_text_win32.h"
#include "schedule/task_definition.h"
#include "schedule/user_scheduler.h"

namespace vq::schedule {
namespace {

using Kind = SchedulerResult::Kind;
using list::Utf8FromWide;
using list::WideFromUtf8;

// Prefix of every place reported for a task: the task's name follows the root folder's backslash,
// so a task named N reads "Task Scheduler \N".
constexpr std::string_view kWhere = "Task Scheduler \\";

// Deleter for UniqueCom: drops the one reference its owner holds; unique_ptr calls it only for a
// non-null pointer.
struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using UniqueCom = std::unique_ptr<Interface, ComReleaser>;

struct BstrFreer {
  void operator()(BSTR text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<OLECHAR, BstrFreer>;

// Copies the UTF-16 form into a new BSTR of that exact length, so an empty view gives a
// zero-length BSTR.
UniqueBstr Bstr(std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  return UniqueBstr(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
}

// Takes the length from the BSTR's prefix rather than scanning for a terminator; a null BSTR,
// which COM may return for empty text, reads as empty.
std::string Utf8Of(BSTR text) {
  return text == nullptr ? std::string() : Utf8FromWide({text, SysStringLen(text)});
}

// COM for this thread while it lives; a thread that already has it (a window's) keeps its own.
class ComForThread {
 public:
  ComForThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  // Only a succeeding call (S_OK or S_FALSE) adds to the thread's COM and must be balanced; after
  // RPC_E_CHANGED_MODE nothing was added, so uninitializing would end the thread's own.
  ~ComForThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComForThread(const ComForThread&) = delete;
  ComForThread& operator=(const ComForThread&) = delete;
  // RPC_E_CHANGED_MODE means the thread already has COM in another apartment: still usable, just
  // not ours to end.
  [[nodiscard]] bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
  [[nodiscard]] HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

// The system's words for a failed call, with its code.
std::string Reason(const char* call, HRESULT result) {
  std::array<char, 16> code{};
  std::snprintf(code.data(), code.size(), "0x%08lX", static_cast<unsigned long>(result));
  std::array<wchar_t, 512> words{};
  // Lets the system pick the language; a result with no system text gives length 0 and so an empty
  // string.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(result), 0, words.data(),
                                      static_cast<DWORD>(words.size()), nullptr);
  std::string said = Utf8FromWide({words.data(), length});
  // System messages end with a line break; trimming it keeps the code on the same line as the
  // words.
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) {
    said.pop_back();
  }
  // Shape "call: words (code)"; with no words it becomes "call: (code)".
  return std::string(call) + ": " + (said.empty() ? "" : said + " ") + "(" + code.data() + ")";
}

SchedulerResult Refused(const char* call, HRESULT result) {
  return {Kind::kRefused, {}, Reason(call, result)};
}

// The root folder of the connected Task Scheduler, or why there is none.
struct RootFolder {
  UniqueCom<ITaskFolder> folder;
  SchedulerResult failure;
};

// Creates the in-process service, connects it and fetches the root folder, stopping at the first
// failure. Only a service that cannot be created is kNoScheduler; the later failures are kRefused.
RootFolder OpenRootFolder() {
  RootFolder root;
  ITaskService* service = nullptr;
  HRESULT result = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ITaskService, reinterpret_cast<void**>(&service));
  if (FAILED(result)) {
    root.failure = {Kind::kNoScheduler, {}, Reason("CoCreateInstance(TaskScheduler)", result)};
    return root;
  }
  // Releases the service on every return below; the folder is a reference of its own, held in
  // root, so it stays usable.
  const UniqueCom<ITaskService> owned_service(service);
  const VARIANT none{};  // this computer, this user
  result = service->Connect(none, none, none, none);
  if (FAILED(result)) {
    root.failure = Refused("ITaskService::Connect", result);
    return root;
  }
  ITaskFolder* folder = nullptr;
  const UniqueBstr path = Bstr("\\");
  result = service->GetFolder(path.get(), &folder);
  if (FAILED(result)) {
    root.failure = Refused("ITaskService::GetFolder", result);
    return root;
  }
  root.folder.reset(folder);
  return root;
}

// Runs `body` with COM and the root folder; no exception leaves.
template <typename Body>
auto WithRootFolder(Body body, decltype(body(std::declval<ITaskFolder&>())) failed)
    -> decltype(failed) {
  // Covers COM start-up, the folder and body, so anything thrown becomes a kRefused result. On any
  // failure `failed` is returned with only its result member set, so a Body's return type needs a
  // SchedulerResult named result.
  try {
    // Declared before root, so the folder is released before COM is uninitialized, never after.
    const ComForThread com;
    if (!com.Usable()) {
      failed.result = Refused("CoInitializeEx", com.Result());
      return failed;
    }
    const RootFolder root = OpenRootFolder();
    if (!root.folder) {
      failed.result = root.failure;
      return failed;
    }
    return body(*root.folder);
  } catch (const std::exception& error) {
    // Nothing thrown here may reach a COM caller or the window's message loop.
    failed.result = {Kind::kRefused, {}, error.what()};
    return failed;
  }
}

// Lets Register and Unregister, which return a bare SchedulerResult, meet WithRootFolder's need
// for a result member.
struct Done {
  SchedulerResult result;
};

// The program the task's first action starts; empty when it has none that starts one.
std::string ExecPath(ITaskDefinition& definition) {
  IActionCollection* actions = nullptr;
  if (FAILED(definition.get_Actions(&actions))) return {};
  const UniqueCom<IActionCollection> owned_actions(actions);
  IAction* action = nullptr;
  // Action collections count from 1, so index 1 is the first action.
  if (FAILED(actions->get_Item(1, &action))) return {};
  const UniqueCom<IAction> owned_action(action);
  IExecAction* exec = nullptr;
  // Fails for an action that starts no program, leaving the path empty.
  if (FAILED(action->QueryInterface(IID_IExecAction, reinterpret_cast<void**>(&exec)))) return {};
  const UniqueCom<IExecAction> owned_exec(exec);
  BSTR path = nullptr;
  if (FAILED(exec->get_Path(&path))) return {};
  std::string program = Utf8Of(path);
  SysFreeString(path);
  return program;
}

// The listing's entry of one registered task, when it is ours.
std::optional<ListedSchedule> ListedTask(IRegisteredTask& task) {
  BSTR name = nullptr;
  if (FAILED(task.get_Name(&name))) return std::nullopt;
  const std::string task_name = Utf8Of(name);
  SysFreeString(name);
  // The name prefix decides which tasks are ours; others are skipped before their definitions are
  // read.
  if (!task_name.starts_with(kNamePrefix)) return std::nullopt;
  ITaskDefinition* definition = nullptr;
  if (FAILED(task.get_Definition(&definition))) return std::nullopt;
  const UniqueCom<ITaskDefinition> owned_definition(definition);
  IRegistrationInfo* info = nullptr;
  if (FAILED(definition->get_RegistrationInfo(&info))) return std::nullopt;
  const UniqueCom<IRegistrationInfo> owned_info(info);
  BSTR description = nullptr;
  if (FAILED(info->get_Description(&description))) return std::nullopt;
  // A description that ReadTaskDescription does not accept drops the task, even when its name
  // fits.
  std::optional<ListedSchedule> listed = ReadTaskDescription(Utf8Of(description));
  SysFreeString(description);
  if (listed) {
    // Place and program are filled in only for accepted tasks; program stays empty when the first
    // action starts no program.
    listed->where = std::string(kWhere) + task_name;
    listed->program = ExecPath(*definition);
  }
  return listed;
}

}  // namespace

SchedulerResult Register(const Schedule& schedule) {
  // The definition is built from schedule alone, before COM starts.
  const TaskDefinition task = TaskDefinitionOf(schedule);
  return WithRootFolder(
             [&task](ITaskFolder& folder) {
               const UniqueBstr name = Bstr(task.name);
               const UniqueBstr xml = Bstr(TaskXml(task));
               const VARIANT none{};
               IRegisteredTask* registered = nullptr;
               // TASK_CREATE_OR_UPDATE lets registering again replace a same-named task; the
               // interactive token with no user or password runs it as the logged-on user, only
               // while logged on.
               const HRESULT result =
                   folder.RegisterTask(name.get(), xml.get(), TASK_CREATE_OR_UPDATE, none, none,
                                       TASK_LOGON_INTERACTIVE_TOKEN, none, &registered);
               if (FAILED(result)) return Done{Refused("ITaskFolder::RegisterTask", result)};
               registered->Release();
               return Done{{Kind::kDone, std::string(kWhere) + task.name, {}}};
             },
             Done{})
      .result;
}

SchedulerResult Unregister(const std::string& list) {
  const std::string task_name = ScheduleName(list);
  return WithRootFolder(
             [&task_name](ITaskFolder& folder) {
               const UniqueBstr name = Bstr(task_name);
               const HRESULT result = folder.DeleteTask(name.get(), 0);
               // A task that does not exist is reported as kNotScheduled, not as a refusal.
               if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
                 return Done{{Kind::kNotScheduled, {}, {}}};
               }
               if (FAILED(result)) return Done{Refused("ITaskFolder::DeleteTask", result)};
               return Done{{Kind::kDone, std::string(kWhere) + task_name, {}}};
             },
             Done{})
      .result;
}

ScheduleListing ListSchedules() {
  return WithRootFolder(
      [](ITaskFolder& folder) {
        ScheduleListing listing;
        IRegisteredTaskCollection* tasks = nullptr;
        // TASK_ENUM_HIDDEN includes hidden tasks, so a hidden one of ours is listed too.
        const HRESULT result = folder.GetTasks(TASK_ENUM_HIDDEN, &tasks);
        if (FAILED(result)) {
          listing.result = Refused("ITaskFolder::GetTasks", result);
          return listing;
        }
        const UniqueCom<IRegisteredTaskCollection> owned_tasks(tasks);
        LONG count = 0;
        tasks->get_Count(&count);
        for (LONG i = 1; i <= count; ++i) {
          // The collection counts from 1 and takes its index as a VT_I4 VARIANT.
          VARIANT index{};
          index.vt = VT_I4;
          index.lVal = i;
          IRegisteredTask* task = nullptr;
          if (FAILED(tasks->get_Item(index, &task))) continue;
          const UniqueCom<IRegisteredTask> owned_task(task);
          if (auto listed = ListedTask(*task)) listing.schedules.push_back(std::move(*listed));
        }
        return listing;
      },
      ScheduleListing{});
}

ScheduleListing ScheduleOfList(const std::string& list) {
  const std::string task_name = ScheduleName(list);
  return WithRootFolder(
      [&task_name](ITaskFolder& folder) {
        ScheduleListing listing;
        const UniqueBstr name = Bstr(task_name);
        IRegisteredTask* task = nullptr;
        const HRESULT result = folder.GetTask(name.get(), &task);
        // No such task: an empty listing with the default result, not a refusal.
        if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return listing;
        if (FAILED(result)) {
          listing.result = Refused("ITaskFolder::GetTask", result);
          return listing;
        }
        const UniqueCom<IRegisteredTask> owned_task(task);
        // A task of this name that ListedTask does not accept also leaves the listing empty.
        if (auto listed = ListedTask(*task)) listing.schedules.push_back(std::move(*listed));
        return listing;
      },
      ScheduleListing{});
}

std::string UnattendedProgramPath() {
  // 32768 wide characters, the longest path Windows allows, so the full name fits.
  std::wstring self(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  self.resize(length);
  // The unattended program is expected in the same folder as this executable, named
  // kUnattendedProgram plus ".exe".
  const std::filesystem::path beside =
      std::filesystem::path(self).parent_path() / (std::string(kUnattendedProgram) + ".exe");
  return Utf8FromWide(beside.wstring());
}

}  // namespace vq::schedule
