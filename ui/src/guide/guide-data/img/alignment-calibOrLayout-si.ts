import { calibOrLayout } from '../drawings';

export default calibOrLayout("සියලු බැංකු ඉවතට: ක්‍රමාංකනය; එකක්: පිරිසැලසුම වෙනස් කරන්න", ["සියලු බැංකු", "එක් බැංකුවක්", "ක්‍රමාංකනය", "පිරිසැලසුම"]);
