import { chequeForm } from '../drawings';

export default chequeForm("முதன்மைப் படிவம்: வங்கி, தேதி, பெறுநர், தொகை, அச்சிடு", ["வங்கி", "காசோலைத் தேதி", "பெறுநர் பெயர்", "தொகை", "அச்சிடு"]);
