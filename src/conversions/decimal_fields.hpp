// The fields of a decimal number of the real type: its limbs of eight decimal
// digits, its exponent and its sign. They are reached through the number's own
// serialisation interface, the one public road to its digits that costs no
// text conversion.
#pragma once

#include <cstdint>
#include <type_traits>

#include <boost/core/nvp.hpp>

namespace ostrel {

// value = (-1)^negative * sum over k of limbs[k] * 10^(exponent - 8k); a
// finite non-zero number has limbs[0] in [1, 10^8) and an exponent that is a
// multiple of 8. exponent_bound is the type's limit on the exponent: a
// finite number has -exponent_bound < exponent <= exponent_bound.
// precision is the count of leading limbs that the library's arithmetic
// reads: every limb but inside the library's own Newton iterations.
struct decimal_fields {
    std::uint32_t* limbs = nullptr;
    int count = 0;
    std::int32_t* exponent = nullptr;
    bool* negative = nullptr;
    std::int32_t exponent_bound = 0;
    std::int32_t* precision = nullptr;
};

namespace detail {

// An archive for the number's serialize(): it is handed, in order, every
// limb, the exponent, the sign, the class of the value and its precision.
class field_collector {
public:
    explicit field_collector(decimal_fields& fields) : fields_(fields) {}

    template <class Field>
    field_collector& operator&(const boost::serialization::nvp<Field>& field) {
        take(field.value());
        return *this;
    }

private:
    // Every limb is taken alike, with no test for the first, so that the
    // compiler folds the walk over them away: the limbs end at the last.
    void take(std::uint32_t& limb) {
        ++fields_.count;
        fields_.limbs = &limb + 1;
    }
    void take(std::int32_t& number) {
        if (fields_.exponent == nullptr) {
            fields_.exponent = &number;
        } else {
            fields_.precision = &number;
        }
    }
    void take(bool& negative) { fields_.negative = &negative; }
    template <class Class>
    void take(Class&) {
        static_assert(std::is_enum<Class>::value, "unexpected field of a decimal number");
    }

    decimal_fields& fields_;
};

}  // namespace detail

// The fields of `number`, which must outlive them.
template <class T>
inline decimal_fields decimal_fields_of(T& number) {
    using backend = typename T::backend_type;
    static_assert(std::is_same<typename backend::exponent_type, std::int32_t>::value,
                  "the decimal type's exponent is expected to be a 32-bit integer");
    decimal_fields fields;
    detail::field_collector collector(fields);
    number.backend().serialize(collector, 0);
    fields.limbs -= fields.count;
    fields.exponent_bound = backend::cpp_dec_float_max_exp10;
    return fields;
}

}  // namespace ostrel
