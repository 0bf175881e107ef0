#pragma once

#include <boost/asio/io_service.hpp>

#include <atomic>
#include <thread>

namespace vexlinklibrary {

// The io service the library runs on and the thread that runs it.
class IoContext
{
public:
    IoContext() = default;
    IoContext(boost::asio::io_service& ioService, std::thread::id ioThread) { set(ioService, ioThread); }

    void set(boost::asio::io_service& ioService, std::thread::id ioThread)
    {
        ioService_ = &ioService;
        ioThread_ = ioThread;
        valid_ = true;
    }

    boost::asio::io_service& getIoService() const { return *ioService_; }
    bool isIoThread() const { return valid_ && std::this_thread::get_id() == ioThread_; }
    bool isValid() const { return valid_; }

private:
    boost::asio::io_service* ioService_ = nullptr;
    std::thread::id ioThread_;
    bool valid_ = false;
};

// The client object behind a consumer: two hooks the consumer calls on the
// caller's thread.
class ConsumerOwner
{
public:
    virtual void ownerCallA(std::int32_t value) = 0;
    virtual void ownerCallB(std::int32_t value) = 0;

protected:
    ~ConsumerOwner() = default;
};

} // namespace vexlinklibrary
