#include "CngCrypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <string>

namespace ikpdf {
namespace {

class Algorithm {
 public:
  Algorithm(const wchar_t* id, const char* name) {
    NTSTATUS s = BCryptOpenAlgorithmProvider(&h_, id, nullptr, 0);
    if (s != 0) {
      h_ = nullptr;
      char buf[96];
      wsprintfA(buf, "The system's cryptography (%s) is not available (0x%08lx).", name, static_cast<unsigned long>(s));
      throw PdfError(buf);
    }
  }
  ~Algorithm() {
    if (h_) BCryptCloseAlgorithmProvider(h_, 0);
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return h_; }

 private:
  BCRYPT_ALG_HANDLE h_ = nullptr;
};

void Check(NTSTATUS s, const char* what) {
  if (s != 0) {
    char buf[96];
    wsprintfA(buf, "The system's cryptography failed in %s (0x%08lx).", what, static_cast<unsigned long>(s));
    throw PdfError(buf);
  }
}

}  // namespace

Bytes CngCrypto::Hash(HashAlg alg, const uint8_t* data, size_t size) {
  const wchar_t* id = alg == HashAlg::Md5      ? BCRYPT_MD5_ALGORITHM
                      : alg == HashAlg::Sha256 ? BCRYPT_SHA256_ALGORITHM
                      : alg == HashAlg::Sha384 ? BCRYPT_SHA384_ALGORITHM
                                               : BCRYPT_SHA512_ALGORITHM;
  const char* name = alg == HashAlg::Md5 ? "MD5" : alg == HashAlg::Sha256 ? "SHA-256" : alg == HashAlg::Sha384 ? "SHA-384" : "SHA-512";
  size_t len = alg == HashAlg::Md5 ? 16 : alg == HashAlg::Sha256 ? 32 : alg == HashAlg::Sha384 ? 48 : 64;
  Algorithm a(id, name);
  BCRYPT_HASH_HANDLE h = nullptr;
  Check(BCryptCreateHash(a.get(), &h, nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
  Bytes out(len);
  NTSTATUS s = BCryptHashData(h, const_cast<PUCHAR>(data), static_cast<ULONG>(size), 0);
  if (s == 0) s = BCryptFinishHash(h, out.data(), static_cast<ULONG>(len), 0);
  BCryptDestroyHash(h);
  Check(s, "BCryptHashData");
  return out;
}

Bytes CngCrypto::AesCbcEncrypt(const Bytes& key, const uint8_t iv[16], const uint8_t* data, size_t size, bool pad) {
  Algorithm a(BCRYPT_AES_ALGORITHM, "AES");
  Check(BCryptSetProperty(a.get(), BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                          sizeof(BCRYPT_CHAIN_MODE_CBC), 0),
        "BCryptSetProperty");
  BCRYPT_KEY_HANDLE k = nullptr;
  Check(BCryptGenerateSymmetricKey(a.get(), &k, nullptr, 0, const_cast<PUCHAR>(key.data()),
                                   static_cast<ULONG>(key.size()), 0),
        "BCryptGenerateSymmetricKey");
  uint8_t ivCopy[16];
  memcpy(ivCopy, iv, 16);
  ULONG flags = pad ? BCRYPT_BLOCK_PADDING : 0;
  Bytes out(size + 16);
  ULONG got = 0;
  NTSTATUS s = BCryptEncrypt(k, const_cast<PUCHAR>(data), static_cast<ULONG>(size), nullptr, ivCopy, 16, out.data(),
                             static_cast<ULONG>(out.size()), &got, flags);
  BCryptDestroyKey(k);
  Check(s, "BCryptEncrypt");
  out.resize(got);
  return out;
}

void CngCrypto::Random(uint8_t* out, size_t size) {
  Check(BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG), "BCryptGenRandom");
}

}  // namespace ikpdf
