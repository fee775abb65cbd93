/*
 * Reaches MTP devices through libmtp, which is used from a single worker thread. A public
 * operation checks its identifiers, packs the libmtp calls into a task and hands it to run(),
 * which waits with the event loop running, passes progress on and gives up after a deadline. Tasks
 * look the device up by identifier, because the worker releases idle devices and opens them again
 * on demand. Results travel in shared objects, so a task that outlives its caller still has valid
 * memory to write to.
 */
#include "MtpPortableBackend.h"

#include "ProcessMessages.h"

#include "MtpLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtDebug>


#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Serves twice: as the basic time for any call, and as the longest silence allowed between
// progress reports once the deadline has passed.
constexpr qint64 kCallDeadlineMs = 30000;
// Added for the size of a transfer: sending 60 MiB allows 30 s + 60 s = 90 s before silence counts
// as a timeout.
constexpr qint64 kMsPerMegabyte = 1000;
constexpr std::chrono::seconds kIdleRelease{10};

// Takes ownership of a string that libmtp allocated with malloc. A null pointer gives an empty
// string, and free accepts it.
QString TakeText(char *text)
{
    const QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

} // namespace

// What one call shares between the waiting thread and the worker.
struct MtpCall
{
    // The fields used while the task runs are atomic. result is a plain value: the worker writes
    // it before it sets done, and the waiting thread reads it after it has seen done.
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::atomic<qint64> sent{0};
    std::atomic<qint64> total{0};
    // 0 means that no progress has been reported yet.
    std::atomic<qint64> lastProgressMs{0};
    WpdError result = WpdError::None;
};

// The worker thread and everything it owns: libmtp is used from here only.
class MtpWorker
{
public:
    // Copying an entry copies just the pointer. The device belongs to the entry in opened_ and is
    // released once, by releaseAll().
    struct Opened
    {
        LIBMTP_mtpdevice_t *device = nullptr;
        PortableDeviceInfo info;
    };

    MtpWorker()
    {
        // Started in the body, when the mutex, the queue and the other members declared after
        // thread_ already exist; loop() uses them at once.
        thread_ = std::thread([this] { loop(); });
    }
    // Blocks until the worker has finished the tasks still queued, including one whose caller has
    // given up waiting.
    ~MtpWorker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void post(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }

    // --- Worker-thread only

    // The library; set once a device is open (device() gives none before).
    const platform::MtpLibrary &mtp() const { return *mtp_; }

    // Detects the attached devices, opens new ones and releases vanished ones.
    bool refresh()
    {
        if (!mtp_)
            return false; // no libmtp: said once, no device counts as connected
        LIBMTP_raw_device_t *raw = nullptr;
        int count = 0;
        const LIBMTP_error_number_t error = mtp_->Detect_Raw_Devices(&raw, &count);
        if (error == LIBMTP_ERROR_NO_DEVICE_ATTACHED) {
            releaseAll();
            order_.clear();
            return true;
        }
        // A failed detection says nothing about the devices, so the open ones are kept.
        if (error != LIBMTP_ERROR_NONE)
            return false;
        QHash<quint32, Opened> still;
        QList<quint32> order;
        for (int i = 0; i < count; ++i) {
            // The key names the place on the bus, not the device: bus 1 with device number 5 gives
            // 0x105. A device plugged in again under a new number counts as a new one.
            const quint32 key = (raw[i].bus_location << 8) | raw[i].devnum;
            if (opened_.contains(key)) {
                // take() moves the entry out of opened_, so whatever remains there after the loop
                // is no longer attached.
                still.insert(key, opened_.take(key));
                order.append(key);
                continue;
            }
            // libmtp's folder-by-folder listing, which children() relies on, is meant for devices
            // opened uncached.
            LIBMTP_mtpdevice_t *device = mtp_->Open_Raw_Device_Uncached(&raw[i]);
            if (!device) {
                // The warning appears once per key, although each refresh tries the device again.
                // A later successful open clears the mark, so a new failure is reported again.
                if (!reported_.contains(key)) {
                    reported_.insert(key);
                    qWarning().noquote()
                        << QStringLiteral(
                               "MTP device %1:%2 (%3 %4) cannot be opened; another program, such as "
                               "the desktop's file manager, may hold it. It counts as not connected.")
                               .arg(raw[i].device_entry.vendor_id, 4, 16, QLatin1Char('0'))
                               .arg(raw[i].device_entry.product_id, 4, 16, QLatin1Char('0'))
                               .arg(QString::fromUtf8(raw[i].device_entry.vendor ? raw[i].device_entry.vendor
                                                                                 : ""))
                               .arg(QString::fromUtf8(
                                   raw[i].device_entry.product ? raw[i].device_entry.product : ""));
                }
                continue;
            }
            reported_.remove(key);
            Opened entry;
            entry.device = device;
            const QString serial = TakeText(mtp_->Get_Serialnumber(device));
            const QString model = TakeText(mtp_->Get_Modelname(device));
            QString friendly = TakeText(mtp_->Get_Friendlyname(device));
            entry.info.id =
                MtpDeviceIdentifier(raw[i].device_entry.vendor_id, raw[i].device_entry.product_id, serial);
            entry.info.description =
                model.isEmpty()
                    ? QString::fromUtf8(raw[i].device_entry.product ? raw[i].device_entry.product : "")
                    : model;
            // Falls back in steps: the device's own name, then its model, then the product name
            // from libmtp's device entry.
            entry.info.friendlyName = friendly.isEmpty() ? entry.info.description : friendly;
            still.insert(key, entry);
            order.append(key);
        }
        std::free(raw);
        // Must run after the loop and before the assignment: opened_ now holds just the vanished
        // devices, while those still in use have moved to still. Released earlier, the kept
        // devices would be closed too.
        releaseAll();
        opened_ = still;
        order_ = order;
        return true;
    }

    // Meant to follow refresh() in the same task. releaseAll() empties opened_ but leaves order_,
    // and a key without an entry would give an empty info.
    QList<PortableDeviceInfo> devices() const
    {
        QList<PortableDeviceInfo> list;
        for (quint32 key : order_)
            list.append(opened_.value(key).info);
        return list;
    }

    LIBMTP_mtpdevice_t *find(const QString &id) const
    {
        for (const Opened &entry : opened_) {
            if (entry.info.id == id)
                return entry.device;
        }
        return nullptr;
    }

    // The opened device, opening it again after an idle release.
    LIBMTP_mtpdevice_t *device(const QString &id)
    {
        // The pointer is good for the current task at most, since an idle release or a refresh
        // that misses the device closes it.
        if (LIBMTP_mtpdevice_t *opened = find(id))
            return opened;
        refresh();
        return find(id);
    }

    // After a failed call: gone when the device is no longer detected.
    WpdError failure(const QString &id)
    {
        // May release the device, so a task must not use its device pointer after calling this.
        // That is why the error stack is cleared before failure() and not after it. When the
        // detection itself fails, the device stays listed and the answer is Refused.
        refresh();
        return find(id) ? WpdError::Refused : WpdError::DeviceGone;
    }

    void releaseAll()
    {
        // mtp_ may be null here without harm: refresh() opens nothing without the library, so the
        // loop then has no entries.
        for (Opened &entry : opened_)
            mtp_->Release_Device(entry.device);
        opened_.clear();
    }

    // libmtp calls this on the worker thread during a transfer. A result other than 0 tells it to
    // stop, which is how a cancel set by the waiting thread takes effect.
    static int progress(uint64_t const sent, uint64_t const total, void const *const data)
    {
        auto *call = static_cast<MtpCall *>(const_cast<void *>(data));
        call->sent = static_cast<qint64>(sent);
        call->total = static_cast<qint64>(total);
        call->lastProgressMs = TickCount();
        return call->cancel ? 1 : 0;
    }

private:
    void loop()
    {
        QString why;
        mtp_ = platform::Mtp(&why);
        // The loop goes on without the library, so calls still get an answer, DeviceGone, instead
        // of running into their deadline.
        if (!mtp_)
            qWarning().noquote() << QStringLiteral("MTP devices cannot be used: %1").arg(why);
        for (;;) {
            std::function<void()> task;
            bool idle = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                const auto ready = [this] { return stop_ || !tasks_.empty(); };
                // Devices opened for one command are let go once no call came
                // for a while, so other programs can reach them again.
                if (!opened_.isEmpty())
                    idle = !wake_.wait_for(lock, kIdleRelease, ready);
                else
                    wake_.wait(lock, ready);
                if (!idle) {
                    // Awake without a task means that stop_ is set. Since the queue is tested and
                    // not stop_, the remaining tasks are done first.
                    if (tasks_.empty())
                        break;
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            // Both run without the lock, so post() does not have to wait for a long transfer.
            // After the release opened_ is empty, and the next wait has no time limit.
            if (idle)
                releaseAll();
            else
                task();
        }
        releaseAll();
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;

    const platform::MtpLibrary *mtp_ = nullptr; // set by the thread's loop; null without libmtp
    QHash<quint32, Opened> opened_;
    QList<quint32> order_;
    QSet<quint32> reported_;
};

bool ParseMtpObjectId(const QString &id, quint32 *storage, quint32 *object, bool *isStorageRoot)
{
    // "00010001:0000002a" gives storage 0x10001 and object 42, and "00010001:root" gives the
    // storage's root. Text without a colon, such as "DEVICE", is refused. The outputs may already
    // be partly written when the result is false.
    const qsizetype colon = id.indexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    *storage = id.left(colon).toUInt(&ok, 16);
    if (!ok)
        return false;
    const QString rest = id.mid(colon + 1);
    *isStorageRoot = rest == u"root";
    if (*isStorageRoot) {
        *object = LIBMTP_FILES_AND_FOLDERS_ROOT;
        return true;
    }
    *object = rest.toUInt(&ok, 16);
    return ok;
}

// Eight digits each, so that no identifier has ":" at its second position (the
// mark of a drive volume that the enumeration passes over).
QString MtpObjectId(quint32 storage, quint32 object)
{
    return QStringLiteral("%1:%2").arg(storage, 8, 16, QLatin1Char('0')).arg(object, 8, 16, QLatin1Char('0'));
}

QString MtpStorageRootId(quint32 storage)
{
    // "root" is not a hexadecimal number, so it cannot be mistaken for an object number.
    return QStringLiteral("%1:root").arg(storage, 8, 16, QLatin1Char('0'));
}

MtpPortableBackend::MtpPortableBackend() : worker_(std::make_unique<MtpWorker>()) {}

MtpPortableBackend::~MtpPortableBackend() = default;

bool MtpPortableBackend::objectOf(const QString &objectId, bool rootAllowed, quint32 *storage,
                                  quint32 *object, bool *root)
{
    // Operations that act on the object itself pass rootAllowed as false, so a storage root cannot
    // be fetched, renamed or removed. Bad identifiers end here with Refused, before anything
    // reaches the worker.
    if (ParseMtpObjectId(objectId, storage, object, root) && (rootAllowed || !*root))
        return true;
    error_ = WpdError::Refused;
    return false;
}

bool MtpPortableBackend::run(const std::function<WpdError(MtpWorker &, MtpCall &)> &task,
                             qint64 transferBytes, const Progress &progress)
{
    // The task holds its own reference to the call, and MtpWorker::progress gets its address, so
    // the call must live as long as the task and not just as long as this wait.
    auto call = std::make_shared<MtpCall>();
    MtpWorker *worker = worker_.get();
    // The task shares the call: a call abandoned after its deadline still
    // finishes safely. The worker ends only after its queue is done.
    worker_->post([task, call, worker] {
        call->result = task(*worker, *call);
        call->done = true;
    });
    const qint64 start = TickCount();
    const qint64 deadline = start + kCallDeadlineMs + (transferBytes * kMsPerMegabyte) / (1024 * 1024);
    // Starting at -1 makes the first pass report 0 bytes sent, at a time when the total may still
    // be 0.
    qint64 reported = -1;
    while (!call->done) {
        WaitUntil([&] { return call->done.load(); }, 100);
        const qint64 now = TickCount();
        const qint64 last = call->lastProgressMs;
        // The callback runs on the calling thread, at most once per round of about 100 ms. When it
        // returns false, the wait goes on until the task has ended.
        if (progress && call->sent != reported) {
            reported = call->sent;
            if (!progress(reported, call->total))
                call->cancel = true;
        }
        // A slow transfer may pass the deadline as long as progress came within the last 30 s.
        // Without any progress the deadline alone decides.
        if (!call->done && now > deadline && (last == 0 || now > last + kCallDeadlineMs)) {
            call->cancel = true;
            error_ = WpdError::TimedOut;
            // The worker is still busy with the abandoned task, so calls made after this one queue
            // behind it.
            return false;
        }
    }
    error_ = call->result;
    return error_ == WpdError::None;
}

bool MtpPortableBackend::listDevices(QList<PortableDeviceInfo> &devices)
{
    // Filled by the worker and copied out after success. A reference to the caller's list would
    // dangle if the call timed out.
    auto result = std::make_shared<QList<PortableDeviceInfo>>();
    const bool ok = run([result](MtpWorker &worker, MtpCall &) {
        if (!worker.refresh())
            return WpdError::DeviceGone;
        *result = worker.devices();
        return WpdError::None;
    });
    devices = ok ? *result : QList<PortableDeviceInfo>();
    return ok;
}

bool MtpPortableBackend::open(const QString &deviceId)
{
    // Cleared first, so a failed open leaves no device current.
    current_.clear();
    const bool ok = run([deviceId](MtpWorker &worker, MtpCall &) {
        return worker.device(deviceId) ? WpdError::None : WpdError::DeviceGone;
    });
    // Just the identifier is kept. Later tasks find the device by it, even when the worker has
    // released it in between.
    if (ok)
        current_ = deviceId;
    return ok;
}

void MtpPortableBackend::close()
{
    // The device itself stays open in the worker until the idle release; ReleaseDevices() lets go
    // of it at once.
    current_.clear();
}

void MtpPortableBackend::ReleaseDevices()
{
    current_.clear();
    run([](MtpWorker &worker, MtpCall &) {
        worker.releaseAll();
        return WpdError::None;
    });
}

bool MtpPortableBackend::children(const QString &parentId, QList<PortableObject> &objects)
{
    objects.clear();
    auto result = std::make_shared<QList<PortableObject>>();
    const QString id = current_;
    const bool ok = run([id, parentId, result](MtpWorker &worker, MtpCall &) {
        LIBMTP_mtpdevice_t *device = worker.device(id);
        if (!device)
            return WpdError::DeviceGone;
        if (parentId == u"DEVICE") {
            // Reads the storages anew into device->storage, which the loop below walks through.
            if (worker.mtp().Get_Storage(device, LIBMTP_STORAGE_SORTBY_NOTSORTED) != 0)
                return worker.failure(id);
            for (LIBMTP_devicestorage_t *s = device->storage; s; s = s->next) {
                PortableObject object;
                object.id = MtpStorageRootId(s->id);
                object.name = QString::fromUtf8(s->StorageDescription ? s->StorageDescription : "");
                // Some storages have no description; the volume identifier then serves as the
                // name.
                if (object.name.isEmpty())
                    object.name = QString::fromUtf8(s->VolumeIdentifier ? s->VolumeIdentifier : "");
                object.isFolder = true;
                result->append(object);
            }
            return WpdError::None;
        }
        quint32 storage = 0, parent = 0;
        bool root = false;
        if (!ParseMtpObjectId(parentId, &storage, &parent, &root))
            return WpdError::Refused;
        // An empty folder and a failed listing both give a null list, and the error stack tells
        // them apart. An error left from an earlier call would make an empty folder look like a
        // failure.
        worker.mtp().Clear_Errorstack(device);
        LIBMTP_file_t *files = worker.mtp().Get_Files_And_Folders(device, storage, parent);
        if (!files && worker.mtp().Get_Errorstack(device)) {
            worker.mtp().Clear_Errorstack(device);
            return worker.failure(id);
        }
        while (files) {
            // Read before destroy_file_t frees the entry that holds the link.
            LIBMTP_file_t *next = files->next;
            PortableObject object;
            object.id = MtpObjectId(files->storage_id, files->item_id);
            object.name = QString::fromUtf8(files->filename ? files->filename : "");
            object.isFolder = files->filetype == LIBMTP_FILETYPE_FOLDER;
            object.size = static_cast<qint64>(files->filesize);
            result->append(object);
            worker.mtp().destroy_file_t(files);
            files = next;
        }
        return WpdError::None;
    });
    if (ok)
        objects = *result;
    return ok;
}

qint64 MtpPortableBackend::freeSpace(const QString &objectId)
{
    quint32 storage = 0, object = 0;
    bool root = false;
    if (!ParseMtpObjectId(objectId, &storage, &object, &root))
        return -1;
    // -1 stays when the device is gone, the query fails or no storage has this number. Any
    // object's identifier will do, because just its storage part is used.
    auto free = std::make_shared<qint64>(-1);
    const QString id = current_;
    run([id, storage, free](MtpWorker &worker, MtpCall &) {
        LIBMTP_mtpdevice_t *device = worker.device(id);
        if (!device)
            return WpdError::DeviceGone;
        if (worker.mtp().Get_Storage(device, LIBMTP_STORAGE_SORTBY_NOTSORTED) != 0)
            return worker.failure(id);
        for (LIBMTP_devicestorage_t *s = device->storage; s; s = s->next) {
            if (s->id == storage)
                *free = static_cast<qint64>(s->FreeSpaceInBytes);
        }
        return WpdError::None;
    });
    return *free;
}

bool MtpPortableBackend::getFile(const QString &objectId, const QString &localPath, const Progress &progress)
{
    quint32 storage = 0, object = 0;
    bool root = false;
    if (!objectOf(objectId, false, &storage, &object, &root))
        return false;
    const QString id = current_;
    const QByteArray path = QFile::encodeName(localPath);
    // The object's size is not known here, so 1 byte is passed: the deadline is the basic 30 s,
    // and after that the progress reports keep the transfer going.
    return run(
        [id, object, path](MtpWorker &worker, MtpCall &call) {
            LIBMTP_mtpdevice_t *device = worker.device(id);
            if (!device)
                return WpdError::DeviceGone;
            if (worker.mtp().Get_File_To_File(device, object, path.constData(), &MtpWorker::progress, &call) != 0) {
                worker.mtp().Clear_Errorstack(device);
                return worker.failure(id);
            }
            return WpdError::None;
        },
        1, progress);
}

bool MtpPortableBackend::sendFile(const QString &localPath, const QString &parentId, const QString &name,
                                  QString *newId, const Progress &progress)
{
    quint32 storage = 0, parent = 0;
    bool root = false;
    if (!objectOf(parentId, true, &storage, &parent, &root))
        return false;
    const qint64 size = QFileInfo(localPath).size();
    const QString id = current_;
    const QByteArray path = QFile::encodeName(localPath);
    const QByteArray fileName = name.toUtf8();
    auto created = std::make_shared<QString>();
    const bool ok = run(
        [id, storage, parent, root, path, fileName, size, created](MtpWorker &worker, MtpCall &call) {
            LIBMTP_mtpdevice_t *device = worker.device(id);
            if (!device)
                return WpdError::DeviceGone;
            LIBMTP_file_t *file = worker.mtp().new_file_t();
            // destroy_file_t frees the name with the structure, so it needs a malloc copy of its
            // own.
            file->filename = strdup(fileName.constData());
            file->filesize = static_cast<uint64_t>(size);
            file->filetype = LIBMTP_FILETYPE_UNKNOWN;
            // A new object takes parent 0 for the storage's root, whereas a listing uses the
            // LIBMTP_FILES_AND_FOLDERS_ROOT that the parser returns.
            file->parent_id = root ? 0 : parent;
            file->storage_id = storage;
            const int rc =
                worker.mtp().Send_File_From_File(device, path.constData(), file, &MtpWorker::progress, &call);
            // libmtp puts the new object's number into item_id, which must be read before the
            // structure is destroyed.
            if (rc == 0)
                *created = MtpObjectId(storage, file->item_id);
            worker.mtp().destroy_file_t(file);
            if (rc != 0) {
                worker.mtp().Clear_Errorstack(device);
                return worker.failure(id);
            }
            return WpdError::None;
        },
        std::max<qint64>(size, 1), progress);
    if (ok && newId)
        *newId = *created;
    return ok;
}

bool MtpPortableBackend::rename(const QString &objectId, const QString &newName, QString *renamedId)
{
    quint32 storage = 0, object = 0;
    bool root = false;
    if (!objectOf(objectId, false, &storage, &object, &root))
        return false;
    const QString id = current_;
    const QByteArray name = newName.toUtf8();
    // Set before the call, so the caller gets the identifier even when the rename fails.
    if (renamedId)
        *renamedId = objectId; // MTP objects keep their handle
    return run([id, object, name](MtpWorker &worker, MtpCall &) {
        LIBMTP_mtpdevice_t *device = worker.device(id);
        if (!device)
            return WpdError::DeviceGone;
        // Set_File_Name works on a file structure, so the object's data is fetched first; the
        // structure is freed whether or not the rename succeeds.
        LIBMTP_file_t *file = worker.mtp().Get_Filemetadata(device, object);
        if (!file)
            return worker.failure(id);
        const int rc = worker.mtp().Set_File_Name(device, file, name.constData());
        worker.mtp().destroy_file_t(file);
        if (rc != 0) {
            worker.mtp().Clear_Errorstack(device);
            return worker.failure(id);
        }
        return WpdError::None;
    });
}

bool MtpPortableBackend::remove(const QString &objectId)
{
    quint32 storage = 0, object = 0;
    bool root = false;
    if (!objectOf(objectId, false, &storage, &object, &root))
        return false;
    const QString id = current_;
    return run([id, object](MtpWorker &worker, MtpCall &) {
        LIBMTP_mtpdevice_t *device = worker.device(id);
        if (!device)
            return WpdError::DeviceGone;
        if (worker.mtp().Delete_Object(device, object) != 0) {
            // Left uncleared, the errors would stay on the stack of a device that remains open.
            worker.mtp().Clear_Errorstack(device);
            return worker.failure(id);
        }
        return WpdError::None;
    });
}

bool MtpPortableBackend::createFolder(const QString &parentId, const QString &name, QString *newId)
{
    quint32 storage = 0, parent = 0;
    bool root = false;
    if (!objectOf(parentId, true, &storage, &parent, &root))
        return false;
    const QString id = current_;
    const QByteArray folderName = name.toUtf8();
    auto created = std::make_shared<QString>();
    const bool ok = run([id, storage, parent, root, folderName, created](MtpWorker &worker, MtpCall &) {
        LIBMTP_mtpdevice_t *device = worker.device(id);
        if (!device)
            return WpdError::DeviceGone;
        // Create_Folder takes a writable string, so it gets a copy instead of the constant data of
        // folderName.
        char *text = strdup(folderName.constData());
        const uint32_t folder = worker.mtp().Create_Folder(device, text, root ? 0 : parent, storage);
        std::free(text);
        // 0 is libmtp's sign of failure; any other value is the new folder's number.
        if (folder == 0) {
            worker.mtp().Clear_Errorstack(device);
            return worker.failure(id);
        }
        *created = MtpObjectId(storage, folder);
        return WpdError::None;
    });
    if (ok && newId)
        *newId = *created;
    return ok;
}
