/*
 * Forwards every CFileLoadMan call to a CFileLoadManImpl created in the constructor and deleted in
 * the destructor. The impl's boolean answers become 1 or 0, and an int keep becomes a boolean. The
 * stream operators store each value the impl reads and return the loader, so reads chain, as in
 * loader >> count >> name.
 */
#include "library/floadman.h"

#include <algorithm>
#include <cstring>

#include "library/floadman_impl.h"

namespace vkt {

CFileLoadMan::CFileLoadMan(int size, int margin) : impl_(new CFileLoadManImpl(size, margin)) {}
CFileLoadMan::~CFileLoadMan() { delete impl_; }

int CFileLoadMan::Open(const char* name) { return impl_->Open(name); }
void CFileLoadMan::Close() { impl_->Close(); }
int CFileLoadMan::Reset() { return impl_->Reset(); }
int CFileLoadMan::End() const { return impl_->End() ? 1 : 0; }
int CFileLoadMan::Begin() const { return impl_->Begin() ? 1 : 0; }
int CFileLoadMan::IsOpen() const { return impl_->IsOpen() ? 1 : 0; }

void CFileLoadMan::PushPtr() { impl_->PushPtr(); }
void CFileLoadMan::PopPtr() { impl_->PopPtr(); }
void CFileLoadMan::FilterBuf(int dir) { impl_->FilterBuf(dir); }

void CFileLoadMan::AddRemarksSymbol(const char* symbol) { impl_->AddRemarksSymbol(symbol); }

// Any nonzero keep counts as true.
int CFileLoadMan::SkipWordNext(int count, int keep) { return impl_->SkipWordNext(count, keep != 0); }
int CFileLoadMan::SkipWordPrev(int count, int keep) { return impl_->SkipWordPrev(count, keep != 0); }
int CFileLoadMan::SkipLineNext(int count) { return impl_->SkipLineNext(count); }
int CFileLoadMan::SkipLinePrev(int count) { return impl_->SkipLinePrev(count); }
int CFileLoadMan::SkipSeparatorNext() { return impl_->SkipSeparatorNext(); }
int CFileLoadMan::SkipSeparatorPrev() { return impl_->SkipSeparatorPrev(); }

int CFileLoadMan::GetLine(char* buffer, int len, int count) { return impl_->GetLine(buffer, len, count); }
int CFileLoadMan::ReadLineWords(std::vector<std::string>& words) { return impl_->ReadLineWords(words); }
const char* CFileLoadMan::GetCurWord() { return impl_->GetCurWord(); }
const char* CFileLoadMan::SeekWordNext(const char* word, const char* stop) { return impl_->SeekWordNext(word, stop); }
const char* CFileLoadMan::SeekWordPrev(const char* word, const char* stop) { return impl_->SeekWordPrev(word, stop); }

int CFileLoadMan::AddFileBlockItem(int group, const char* begin, const char* end, unsigned value) {
  return impl_->AddFileBlockItem(group, begin, end, value);
}
int CFileLoadMan::RemoevFileBlockItem(int group, unsigned value) { return impl_->RemoevFileBlockItem(group, value); }
int CFileLoadMan::Flip() { return impl_->Flip(); }
int CFileLoadMan::GetFlipValue() const { return impl_->GetFlipValue(); }

CFileLoadMan& CFileLoadMan::operator>>(int& value) {
  // The value is assigned without a success flag; where no number stands the stored value is the
  // impl's 0.
  value = impl_->ReadInt();
  return *this;
}

CFileLoadMan& CFileLoadMan::operator>>(float& value) {
  value = impl_->ReadFloat();
  return *this;
}

CFileLoadMan& CFileLoadMan::operator>>(std::string& word) {
  word = impl_->ReadWord();
  return *this;
}

CFileLoadMan& CFileLoadMan::ReadWord(char* buffer, std::size_t size) {
  // The word is read even when the buffer is unusable, so the read position moves the same way in
  // both cases.
  const std::string& word = impl_->ReadWord();
  if (!buffer || size == 0) return *this;
  // At most size - 1 bytes are copied so the terminating zero always fits: with an 8-byte buffer a
  // 7-byte word is kept whole and a 10-byte word keeps its first 7 bytes.
  const std::size_t n = std::min(word.size(), size - 1);
  std::memcpy(buffer, word.data(), n);
  buffer[n] = '\0';
  return *this;
}

}  // namespace vkt
