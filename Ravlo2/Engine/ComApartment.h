#pragma once
// Enters a COM apartment on the current thread, trying the other of the
// apartment-threaded and multi-threaded models when the requested one fails,
// and leaves it on destruction if it entered one.

class ComApartment {
public:
    // 2 asks for the apartment-threaded model, 0 for the multi-threaded one.
    explicit ComApartment(int model);
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool IsEntered() const { return m_entered; }
    // The model that worked, -1 when none did.
    int GetModel() const { return m_model; }

private:
    bool m_entered = false;
    int m_model = -1;
};
