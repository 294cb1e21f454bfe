#pragma once
// Requests for a class object, asked of the in-process class table and of
// the loaded module's export alike.

#include "Platform/Com/Unknown.h"

#include <gtest/gtest.h>

struct ClassObjectRequest {
    const char* name;
    CLSID clsid;
    IID iid;
    HRESULT expected;
};

// Asks for the request's class object: the expected answer and, on a
// failure, the out pointer cleared. The object handed out, or null.
template <class GetClassObject>
IUnknown* RequestClassObject(GetClassObject getClassObject, const ClassObjectRequest& request)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(request.clsid, request.iid, &out), request.expected) << request.name;
    if (request.expected == S_OK) {
        EXPECT_NE(out, nullptr) << request.name;
        return static_cast<IUnknown*>(out);
    }
    EXPECT_EQ(out, nullptr) << request.name << ": the out pointer is cleared";
    return nullptr;
}
