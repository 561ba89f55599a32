// A simulated station bootloader behind the hidapi interface, built as libhidapi-hidraw.so.0 so a
// program loads it instead of the real library when LD_LIBRARY_PATH names its folder.
//
// Environment:
//   SIMBOOT_CONFIG  a file of settings, one per line, re-read by hid_init, hid_enumerate and the opens:
//     bootloaders N         bootloaders attached (0, 1 or 2; default 1)
//     unrelated N           other HID devices attached, listed first (default 1)
//     init_fail | exit_fail | open_fail     hid_init / hid_exit return -1, opens return NULL
//     error_null            hid_error returns NULL
//     write_fail_from K     writes of frame K and later return -1 (frames count from 1 after open)
//     read_fail_from K      reads after frame K return -1
//     unplug_after K        the device is gone after frame K: no reply, every later call -1
//     silent C              no reply to command C
//     delay C MS            the reply to command C comes MS milliseconds late
//     version MAJOR MINOR   the version to report (default 1 4)
//     bad_version_crc | bad_erase_crc       those replies carry a wrong CRC
//     hold K FILE           the write of frame K waits while FILE exists
//     hold_reply K FILE     the first read after frame K waits while FILE exists, then goes on as usual
//   SIMBOOT_LOG     a file to which every call and every decoded frame is appended, one per line.
#include <hidapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// SOH opens a frame, EOT closes it, and DLE makes the byte after it literal, so a payload or CRC
// byte equal to one of the three is sent as DLE followed by that byte.
constexpr uint8_t kSOH = 0x01;
constexpr uint8_t kEOT = 0x04;
constexpr uint8_t kDLE = 0x10;
// A written report is report number 0 followed by 64 bytes; hid_write accepts exactly this length.
constexpr size_t kReportSize = 65;
// Every reply is padded with zeros to 64 bytes.
constexpr size_t kReplySize = 64;
// Longest frame kept while collecting; a longer one is dropped and its remaining bytes up to the
// next SOH are logged as garbage.
constexpr size_t kMaxFrameBytes = 300;
// A blocking read (negative timeout) gives up and returns 0 after 30 seconds instead of waiting
// for ever.
constexpr auto kBlockingReadLimit = std::chrono::seconds(30);
// A hold ends after 60 seconds even if its file still exists; the file is checked every 2 ms.
constexpr auto kHoldLimit = std::chrono::seconds(60);
constexpr auto kHoldPoll = std::chrono::milliseconds(2);

// IDs the simulated bootloader and the unrelated device report in enumeration and match in
// hid_open.
constexpr unsigned short kBootVendor = 0x04D8;
constexpr unsigned short kBootProduct = 0x003C;
constexpr unsigned short kOtherVendor = 0x046D;
constexpr unsigned short kOtherProduct = 0xC52B;

// Settings read from SIMBOOT_CONFIG; frame numbers count completed frames from 1 per handle, and 0
// in writeFailFrom, readFailFrom and unplugAfter means off.
struct Config {
    int bootloaders = 1;
    int unrelated = 1;
    bool initFail = false;
    bool exitFail = false;
    bool openFail = false;
    bool errorNull = false;
    bool badVersionCrc = false;
    bool badEraseCrc = false;
    int writeFailFrom = 0;
    int readFailFrom = 0;
    int unplugAfter = 0;
    // Commands answered with no reply.
    std::set<int> silent;
    // Reply delay in milliseconds per command.
    std::map<int, int> delayMs;
    int major = 1;
    int minor = 4;
    // Frame number to file: the write that starts that frame waits while the file exists.
    std::map<int, std::string> holds;
    // Completed-frame count to file: the first read made at that count waits while the file
    // exists.
    std::map<int, std::string> replyHolds;
};

struct SimEntry {
    std::string path;
    unsigned short vendor;
    unsigned short product;
    std::wstring serial; // empty: the device reports none
    std::wstring manufacturer;
    std::wstring productName;
    // Bootloader entries report usage page 0xFF00 and a serial; unrelated ones report usage page
    // 0x0001 and no serial.
    bool bootloader;
};

struct Reply {
    std::vector<uint8_t> bytes;
    // Earliest time a read may return this reply, set from the command's delay.
    Clock::time_point ready;
};

} // namespace

// Defines the handle type hidapi leaves opaque: per-open state plus a copy of the settings taken
// at open.
struct hid_device_ {
    int id = 0;
    SimEntry entry;
    // Copy of Current taken at open; later reloads do not change it, and a hold is erased from it
    // once used.
    Config config;
    bool closed = false;
    bool gone = false; // unplugged or left for the application
    bool nonblocking = false;
    // Frames completed on this handle, rejected ones included; the frame numbers in the settings
    // compare with this.
    int frames = 0;
    // Frame assembly across writes: inFrame after SOH, escape after DLE, and frame holds the
    // un-escaped bytes so far.
    bool inFrame = false;
    bool escape = false;
    std::vector<uint8_t> frame;
    // Replies waiting to be read, in the order their frames arrived.
    std::deque<Reply> replies;
    std::wstring lastError = L"Success";
};

namespace {

// One mutex guards all state; Changed wakes readers waiting in ReadReply when a reply is queued, a
// device goes or a handle closes.
std::mutex Lock;
std::condition_variable Changed;
Config Current;
std::vector<std::unique_ptr<hid_device_>> Devices; // kept after close so misuse can be seen
std::wstring GlobalError = L"Success";
int NextId = 1;

// Opens, appends and closes the log on every call, so each line is in the file when the call
// returns; without SIMBOOT_LOG nothing is written.
void Log(const char* format, ...)
{
    const char* path = std::getenv("SIMBOOT_LOG");
    if (!path || !*path)
        return;
    FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

// Starts from defaults on each load, so a line removed from the file takes effect at the next
// reload; unknown keys are ignored.
void LoadConfig()
{
    Config config;
    const char* path = std::getenv("SIMBOOT_CONFIG");
    // An unset variable opens an empty path, which fails, so the loop reads nothing and the
    // defaults stand.
    std::ifstream in(path ? path : "");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "bootloaders")
            words >> config.bootloaders;
        else if (key == "unrelated")
            words >> config.unrelated;
        else if (key == "init_fail")
            config.initFail = true;
        else if (key == "exit_fail")
            config.exitFail = true;
        else if (key == "open_fail")
            config.openFail = true;
        else if (key == "error_null")
            config.errorNull = true;
        else if (key == "bad_version_crc")
            config.badVersionCrc = true;
        else if (key == "bad_erase_crc")
            config.badEraseCrc = true;
        else if (key == "write_fail_from")
            words >> config.writeFailFrom;
        else if (key == "read_fail_from")
            words >> config.readFailFrom;
        else if (key == "unplug_after")
            words >> config.unplugAfter;
        else if (key == "silent") {
            int command = 0;
            words >> command;
            config.silent.insert(command);
        } else if (key == "delay") {
            int command = 0;
            int ms = 0;
            words >> command >> ms;
            config.delayMs[command] = ms;
        } else if (key == "version")
            words >> config.major >> config.minor;
        else if (key == "hold") {
            int frame = 0;
            std::string file;
            words >> frame >> file;
            config.holds[frame] = file;
        } else if (key == "hold_reply") {
            int frame = 0;
            std::string file;
            words >> frame >> file;
            config.replyHolds[frame] = file;
        }
    }
    // Only replaces Current; handles already open keep their own copy.
    Current = config;
}

// Unrelated devices come before bootloaders, each numbered from 0 in its path; bootloader i gets
// serial BL000 followed by i + 1.
std::vector<SimEntry> Attached()
{
    std::vector<SimEntry> list;
    for (int i = 0; i < Current.unrelated; ++i)
        list.push_back({"/dev/hidraw-sim-other" + std::to_string(i), kOtherVendor, kOtherProduct, L"",
            L"Simulated Peripherals", L"Simulated Receiver", false});
    for (int i = 0; i < Current.bootloaders; ++i)
        list.push_back({"/dev/hidraw-sim-boot" + std::to_string(i), kBootVendor, kBootProduct,
            L"BL000" + std::to_wstring(i + 1), L"Simulated Bootloader Maker", L"Simulated HID Bootloader", true});
    return list;
}

// MSB-first CRC-16 with polynomial 0x1021 and start value 0 over the first length bytes.
uint16_t Crc16(const std::vector<uint8_t>& bytes, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// Appends the payload CRC low byte first, then escapes each byte equal to SOH, EOT or DLE: version
// 1.4 gives payload 01 01 04, and all three go out after a DLE. badCrc flips the lowest CRC bit so
// the reply fails its check.
std::vector<uint8_t> ReplyFrame(std::vector<uint8_t> payload, bool badCrc)
{
    uint16_t crc = Crc16(payload, payload.size());
    if (badCrc)
        crc ^= 0x0001;
    payload.push_back(crc & 0xFF);
    payload.push_back(crc >> 8);
    std::vector<uint8_t> reply{kSOH};
    for (uint8_t b : payload) {
        if (b == kSOH || b == kEOT || b == kDLE)
            reply.push_back(kDLE);
        reply.push_back(b);
    }
    reply.push_back(kEOT);
    reply.resize(kReplySize, 0);
    return reply;
}

// Upper-case hex of the bytes from index from up to, not including, to.
std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    std::string text;
    char pair[3];
    for (size_t i = from; i < to; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

// A frame has arrived whole (un-escaped): check it, log it, queue its reply.
void HandleFrame(hid_device_* dev)
{
    const std::vector<uint8_t> f = dev->frame;
    // Counted before any check, so a rejected frame still advances the numbers that holds,
    // failures and unplugging compare with.
    ++dev->frames;
    if (f.size() < 3) {
        Log("frame rejected short");
        return;
    }
    // The last two bytes are the CRC, low byte first; body counts the command byte and its data.
    const size_t body = f.size() - 2;
    const uint16_t crc = Crc16(f, body);
    if (f[body] != (crc & 0xFF) || f[body + 1] != (crc >> 8)) {
        Log("frame rejected crc");
        return;
    }
    const int command = f[0];
    std::vector<uint8_t> payload;
    switch (command) {
    case 1:
        // Version, erase and jump frames carry nothing but the command byte.
        if (body != 1) {
            Log("frame rejected version length");
            return;
        }
        Log("frame version");
        // Reply: the command echoed, then major and minor from the handle's settings.
        payload = {1, static_cast<uint8_t>(dev->config.major), static_cast<uint8_t>(dev->config.minor)};
        break;
    case 2:
        if (body != 1) {
            Log("frame rejected erase length");
            return;
        }
        Log("frame erase");
        payload = {2};
        break;
    case 3: {
        // A program frame carries one record after the command byte: a count, four more fixed
        // bytes and count data bytes, so 16 data bytes give f[1] = 0x10 and 21 record bytes; all
        // record bytes must sum to 0 modulo 256. It is logged in hex behind a ':'.
        const std::string record = Hex(f, 1, body);
        unsigned sum = 0;
        for (size_t i = 1; i < body; ++i)
            sum += f[i];
        const size_t recordBytes = body - 1;
        if (recordBytes < 5 || f[1] + 5u != recordBytes || (sum & 0xFF) != 0) {
            Log("frame rejected record :%s", record.c_str());
            return;
        }
        Log("frame program :%s", record.c_str());
        payload = {3};
        break;
    }
    case 5:
        if (body != 1) {
            Log("frame rejected jump length");
            return;
        }
        Log("frame jump");
        // A jump queues no reply, and later reads and writes on the handle fail.
        dev->gone = true; // the application starts; the bootloader leaves the bus
        Changed.notify_all();
        return;
    default:
        Log("frame rejected command %d", command);
        return;
    }
    // Checked after the reply is built but before it is queued, so frame K itself gets no answer;
    // a jump or a rejected frame returns before this.
    if (dev->config.unplugAfter > 0 && dev->frames >= dev->config.unplugAfter) {
        dev->gone = true;
        dev->lastError = L"Simulated device unplugged";
        Log("unplugged");
        Changed.notify_all();
        return;
    }
    // A silent command is still counted and logged; the reader only times out.
    if (dev->config.silent.count(command))
        return;
    const bool badCrc = (command == 1 && dev->config.badVersionCrc) || (command == 2 && dev->config.badEraseCrc);
    // count is tested first so operator[] never adds a zero entry for a command without a delay.
    const auto delay = std::chrono::milliseconds(dev->config.delayMs.count(command) ? dev->config.delayMs[command] : 0);
    dev->replies.push_back({ReplyFrame(payload, badCrc), Clock::now() + delay});
    Changed.notify_all();
}

void Feed(hid_device_* dev, uint8_t b)
{
    // Outside a frame, zero bytes (report padding) are skipped and any byte other than SOH is
    // logged.
    if (!dev->inFrame) {
        if (b == kSOH) {
            dev->inFrame = true;
            dev->escape = false;
            dev->frame.clear();
        } else if (b != 0) {
            Log("garbage %02X", b);
        }
        return;
    }
    if (dev->escape) {
        dev->escape = false;
        dev->frame.push_back(b);
    } else if (b == kDLE) {
        dev->escape = true;
    } else if (b == kEOT) {
        dev->inFrame = false;
        HandleFrame(dev);
        return;
    } else if (b == kSOH) {
        // An unescaped SOH restarts the frame: the bytes so far are dropped and collecting goes
        // on.
        Log("frame rejected unescaped SOH");
        dev->frame.clear();
    } else {
        dev->frame.push_back(b);
    }
    // inFrame turns false, so the rest of the over-long frame passes through the outside-frame
    // branch until the next SOH.
    if (dev->frame.size() > kMaxFrameBytes) {
        Log("frame rejected too long");
        dev->inFrame = false;
    }
}

// A call on a handle that was closed (or never opened here) is a fault of the caller.
bool Misused(hid_device_* dev, const char* function)
{
    // Handles stay allocated after close, so a closed handle is seen through its flag.
    if (!dev) {
        Log("misuse %s on NULL", function);
        return true;
    }
    if (dev->closed) {
        Log("misuse %s on closed handle %d", function, dev->id);
        return true;
    }
    return false;
}

// Logged as "hold K" and "release K" for a write, "hold reply K" and "release reply K" for a read.
void Holding(std::unique_lock<std::mutex>& lock, const char* what, int frame, const std::string& file)
{
    // The mutex is released while waiting so other threads can write, read or close; callers must
    // check closed again after it returns.
    Log("hold%s %d", what, frame);
    lock.unlock();
    const auto limit = Clock::now() + kHoldLimit;
    // A file that cannot be opened ends the hold at once.
    while (Clock::now() < limit) {
        if (FILE* f = std::fopen(file.c_str(), "r"))
            std::fclose(f);
        else
            break;
        std::this_thread::sleep_for(kHoldPoll);
    }
    lock.lock();
    Log("release%s %d", what, frame);
}

int ReadReply(hid_device_* dev, unsigned char* data, size_t length, int milliseconds, const char* function)
{
    std::unique_lock lock(Lock);
    if (Misused(dev, function))
        return -1;
    // Looked up by the completed-frame count at the time of the read; erased so only the first
    // such read waits.
    auto hold = dev->config.replyHolds.find(dev->frames);
    if (hold != dev->config.replyHolds.end()) {
        const std::string file = hold->second;
        dev->config.replyHolds.erase(hold);
        Holding(lock, " reply", dev->frames, file);
    }
    // Negative milliseconds means blocking, capped at kBlockingReadLimit; 0 puts the deadline at
    // now, so the loop returns 0 at once when nothing is ready.
    const auto deadline = Clock::now() + (milliseconds < 0 ? kBlockingReadLimit : std::chrono::milliseconds(milliseconds));
    int result = 0;
    for (;;) {
        // Checked on every wake, since hid_close may run while this thread waits or holds.
        if (dev->closed) {
            Log("misuse %s on closed handle %d", function, dev->id);
            return -1;
        }
        if (dev->gone) {
            dev->lastError = L"Simulated device disconnected";
            result = -1;
            break;
        }
        // With read_fail_from K, every read once K frames have completed fails, even when a reply
        // is queued.
        if (dev->config.readFailFrom > 0 && dev->frames >= dev->config.readFailFrom) {
            dev->lastError = L"Simulated read failure";
            result = -1;
            break;
        }
        const auto now = Clock::now();
        if (!dev->replies.empty() && dev->replies.front().ready <= now) {
            const std::vector<uint8_t> reply = dev->replies.front().bytes;
            dev->replies.pop_front();
            // One reply per read; a buffer shorter than 64 gets the first length bytes and the
            // rest is dropped.
            const size_t n = std::min(length, reply.size());
            std::memcpy(data, reply.data(), n);
            result = static_cast<int>(n);
            break;
        }
        if (now >= deadline)
            break;
        // Waits until the next reply's ready time or the deadline, whichever comes first;
        // notifications from HandleFrame or hid_close wake it sooner.
        auto until = deadline;
        if (!dev->replies.empty() && dev->replies.front().ready < until)
            until = dev->replies.front().ready;
        Changed.wait_until(lock, until);
    }
    // The result is 0 on timeout, -1 on failure, or the number of bytes copied.
    Log("%s %d -> %d", function, milliseconds, result);
    return result;
}

// Copies at most maxlen characters and always ends the string within them, cutting longer text;
// maxlen 0 writes nothing and still returns 0.
int CopyString(const std::wstring& text, wchar_t* string, size_t maxlen)
{
    if (maxlen == 0)
        return 0;
    std::wcsncpy(string, text.c_str(), maxlen);
    string[maxlen - 1] = 0;
    return 0;
}

// One of the device's strings; a device without a serial number fails to report one.
int StringCall(hid_device_* dev, const char* function, std::wstring SimEntry::*field, wchar_t* string, size_t maxlen)
{
    std::lock_guard lock(Lock);
    Log("%s", function);
    if (Misused(dev, function))
        return -1;
    // Unrelated devices have an empty serial, so asking them for one fails with an error set on
    // the handle.
    if ((dev->entry.*field).empty()) {
        dev->lastError = L"Simulated device has no such string";
        return -1;
    }
    return CopyString(dev->entry.*field, string, maxlen);
}

hid_device_* OpenEntry(const SimEntry& entry)
{
    // Handles are numbered from 1 in open order for the misuse log; the object stays in Devices
    // for the life of the library.
    auto dev = std::make_unique<hid_device_>();
    dev->id = NextId++;
    dev->entry = entry;
    // Takes the settings the open call has just reloaded.
    dev->config = Current;
    Devices.push_back(std::move(dev));
    return Devices.back().get();
}

} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    std::lock_guard lock(Lock);
    // Init, exit, enumerate and the opens each reload the settings first, so a test can change the
    // file between calls.
    LoadConfig();
    Log("hid_init");
    if (Current.initFail) {
        GlobalError = L"Simulated init failure";
        return -1;
    }
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    std::lock_guard lock(Lock);
    LoadConfig();
    Log("hid_exit");
    return Current.exitFail ? -1 : 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    std::lock_guard lock(Lock);
    LoadConfig();
    Log("hid_enumerate 0x%04x 0x%04x", vendor_id, product_id);
    hid_device_info* first = nullptr;
    hid_device_info** next = &first;
    for (const SimEntry& entry : Attached()) {
        // A zero vendor or product matches any.
        if ((vendor_id && vendor_id != entry.vendor) || (product_id && product_id != entry.product))
            continue;
        // Allocated with calloc, strdup and wcsdup so hid_free_enumeration can release every part
        // with free.
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(entry.path.c_str());
        info->vendor_id = entry.vendor;
        info->product_id = entry.product;
        // A missing serial is reported as NULL, not as an empty string.
        info->serial_number = entry.serial.empty() ? nullptr : wcsdup(entry.serial.c_str());
        info->release_number = 0x0102;
        info->manufacturer_string = wcsdup(entry.manufacturer.c_str());
        info->product_string = wcsdup(entry.productName.c_str());
        info->usage_page = entry.bootloader ? 0xFF00 : 0x0001;
        info->usage = entry.bootloader ? 0x0001 : 0x0002;
        info->interface_number = 0;
        info->bus_type = HID_API_BUS_USB;
        *next = info;
        next = &info->next;
    }
    return first;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    std::lock_guard lock(Lock);
    Log("hid_free_enumeration");
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    std::lock_guard lock(Lock);
    LoadConfig();
    // The serial is logged by narrowing each wide character to char.
    std::string serial = "(null)";
    if (serial_number) {
        serial.clear();
        for (const wchar_t* c = serial_number; *c; ++c)
            serial += static_cast<char>(*c);
    }
    Log("hid_open 0x%04x 0x%04x %s", vendor_id, product_id, serial.c_str());
    if (Current.openFail) {
        GlobalError = L"Simulated open failure";
        return nullptr;
    }
    for (const SimEntry& entry : Attached()) {
        // Without a serial the first matching entry opens, which is bootloader 0 when two are
        // attached.
        if (entry.vendor == vendor_id && entry.product == product_id && (!serial_number || entry.serial == serial_number))
            return OpenEntry(entry);
    }
    GlobalError = L"No such device";
    return nullptr;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    std::lock_guard lock(Lock);
    LoadConfig();
    Log("hid_open_path %s", path ? path : "(null)");
    // A NULL path fails with the same error as open_fail.
    if (Current.openFail || !path) {
        GlobalError = L"Simulated open failure";
        return nullptr;
    }
    for (const SimEntry& entry : Attached()) {
        if (entry.path == path)
            return OpenEntry(entry);
    }
    GlobalError = L"No such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    std::unique_lock lock(Lock);
    Log("hid_write %zu", length);
    if (Misused(dev, "hid_write"))
        return -1;
    // After a jump or unplug, writes fail as well.
    if (dev->gone) {
        dev->lastError = L"Simulated device disconnected";
        return -1;
    }
    // The bootloader's reports are 64 bytes behind the report number 0: nothing shorter gets through.
    if (length != kReportSize || data[0] != 0) {
        Log("malformed report %zu", length);
        dev->lastError = L"Simulated report of wrong length";
        return -1;
    }
    // The number of the frame this report starts or continues; frames counts only completed ones.
    const int frame = dev->frames + 1;
    // Holds apply only to a report written while no frame is being collected, that is, one that
    // starts a frame.
    if (!dev->inFrame) {
        auto hold = dev->config.holds.find(frame);
        if (hold != dev->config.holds.end()) {
            const std::string file = hold->second;
            dev->config.holds.erase(hold);
            Holding(lock, "", frame, file);
            // Another thread may have closed the handle during the hold.
            if (dev->closed) {
                Log("misuse hid_write on closed handle %d", dev->id);
                return -1;
            }
        }
    }
    // With write_fail_from K, the write of frame K and every later one fails before any byte is
    // fed, so frames stays below K.
    if (dev->config.writeFailFrom > 0 && frame >= dev->config.writeFailFrom) {
        Log("write fails %d", frame);
        dev->lastError = L"Simulated write failure";
        return -1;
    }
    // Byte 0 is the report number; the 64 bytes after it go through the frame parser, which may
    // complete a frame and queue its reply during this call.
    for (size_t i = 1; i < length; ++i)
        Feed(dev, data[i]);
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    return ReadReply(dev, data, length, milliseconds, "hid_read_timeout");
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    bool nonblocking = false;
    {
        std::lock_guard lock(Lock);
        // Read under the lock; ReadReply locks again on its own, so the two steps are separate.
        nonblocking = dev && dev->nonblocking;
    }
    // Nonblocking reads use a zero timeout, blocking ones -1.
    return ReadReply(dev, data, length, nonblocking ? 0 : -1, "hid_read");
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    std::lock_guard lock(Lock);
    Log("hid_set_nonblocking %d", nonblock);
    if (Misused(dev, "hid_set_nonblocking"))
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length)
{
    std::lock_guard lock(Lock);
    Log("hid_send_feature_report %zu", length);
    // Any non-empty feature report on an open handle is accepted and its length returned.
    if (Misused(dev, "hid_send_feature_report") || !data || length == 0) {
        if (dev && !dev->closed)
            dev->lastError = L"Simulated feature report failure";
        return -1;
    }
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length)
{
    std::lock_guard lock(Lock);
    Log("hid_get_feature_report %d", length ? data[0] : -1);
    if (Misused(dev, "hid_get_feature_report"))
        return -1;
    // Only feature report 7 is known: its bytes 1 to 8 are filled with 0xA1 to 0xA8, and at most 9
    // bytes are returned.
    if (length == 0 || data[0] != 7) {
        dev->lastError = L"Simulated unknown feature report";
        return -1;
    }
    const size_t n = std::min<size_t>(length, 9);
    for (size_t i = 1; i < n; ++i)
        data[i] = static_cast<unsigned char>(0xA0 + i);
    return static_cast<int>(n);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    std::lock_guard lock(Lock);
    Log("hid_close");
    if (Misused(dev, "hid_close"))
        return;
    // Only marked closed, never freed; the notify wakes waiting readers, which then log misuse and
    // return -1.
    dev->closed = true;
    Changed.notify_all();
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return StringCall(dev, "hid_get_manufacturer_string", &SimEntry::manufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return StringCall(dev, "hid_get_product_string", &SimEntry::productName, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return StringCall(dev, "hid_get_serial_number_string", &SimEntry::serial, string, maxlen);
}

// A variant of the library without this entry point shows how a missing export is reported.
#ifndef SIMBOOT_WITHOUT_INDEXED_STRING
int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string, size_t maxlen)
{
    std::lock_guard lock(Lock);
    Log("hid_get_indexed_string %d", string_index);
    if (Misused(dev, "hid_get_indexed_string"))
        return -1;
    // Index 1 gives the manufacturer, 2 the product and 3 the serial when there is one; any other
    // index fails.
    switch (string_index) {
    case 1:
        return CopyString(dev->entry.manufacturer, string, maxlen);
    case 2:
        return CopyString(dev->entry.productName, string, maxlen);
    case 3:
        if (!dev->entry.serial.empty())
            return CopyString(dev->entry.serial, string, maxlen);
        break;
    default:
        break;
    }
    dev->lastError = L"Simulated invalid string index";
    return -1;
}
#endif

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    std::lock_guard lock(Lock);
    Log("hid_error");
    // error_null comes from the handle's copy of the settings, or from the current ones when no
    // handle is given.
    const bool none = dev ? dev->config.errorNull : Current.errorNull;
    if (none)
        return nullptr;
    // A NULL handle gets the error of the last failed init or open.
    return dev ? dev->lastError.c_str() : GlobalError.c_str();
}

} // extern "C"
