/*
 * Gives tests a fixed list of network adapters: add appends a record and returns the object so
 * that calls can be chained, and Read hands the list out.
 */
#pragma once

#include "transport/NetworkAdapter.h"

#include <string>
#include <vector>

namespace QuillonAppTest {

// The computer's adapter addresses as a test lists them.
class FakeAdapterSource : public vexlinklibrary::AdapterSource
{
public:
    FakeAdapterSource& add(
        const std::string& name, const std::string& address, const std::string& mask = "255.255.255.0")
    {
        vexlinklibrary::AdapterRecord record;
        record.name = name;
        record.address = address;
        record.mask = mask;
        // The same for each record, as is the hardware address.
        record.gateway = "0.0.0.0";
        record.hardwareAddress = { 0, 1, 2, 3, 4, 5 };
        records.push_back(record);
        return *this;
    }
    bool Read(std::vector<vexlinklibrary::AdapterRecord>& out) override
    {
        // Replaces whatever out held, also when the list is empty.
        out = records;
        return true;
    }

    std::vector<vexlinklibrary::AdapterRecord> records;
};

} // namespace QuillonAppTest
